// Questions of the computations and error messages, shown as message boxes.
#pragma once

#include <QPointer>
#include <QWidget>
#include <string>

#include "dialogs.h"
#include "report/prompts.h"

namespace kovra::kit {

class DialogPrompts : public Prompts {
  public:
    // The boxes are centred on `parent` (may be null); the questions carry `title`, the
    // title of the program's main window.
    DialogPrompts(Dialogs& dialogs, QWidget* parent, std::string title)
        : dialogs_(dialogs), parent_(parent), title_(std::move(title)) {}

    bool ask_yes_no(const std::string& text) override;
    // An error the user must acknowledge: a stop icon and OK.
    void show_error(const std::string& title, const std::string& text);

  private:
    Dialogs& dialogs_;
    QPointer<QWidget> parent_;
    std::string title_;
};

}  // namespace kovra::kit
