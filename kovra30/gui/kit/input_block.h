// Keeps windows painted during long work on the GUI thread without letting the user
// start anything in them.
#pragma once

#include <QObject>
#include <functional>

class QWidget;

namespace kovra::kit {

// While it lives, the user's input to the windows that `blocked` names (keys, mouse
// buttons, the wheel, shortcuts, context menus) is dropped, so that the events of the
// window system can be processed to paint them. Windows opened meanwhile, such as a
// question box, take input as usual.
class InputBlock : public QObject {
  public:
    explicit InputBlock(std::function<bool(const QWidget* window)> blocked);
    ~InputBlock() override;
    InputBlock(const InputBlock&) = delete;
    InputBlock& operator=(const InputBlock&) = delete;

  protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

  private:
    bool blocks(const QObject* receiver) const;

    std::function<bool(const QWidget*)> blocked_;
};

// Paints what has changed and handles the window system's other events (exposure,
// moves, resizes) before returning; input is handled too, so call it only while an
// InputBlock lives.
void process_pending_events();

}  // namespace kovra::kit
