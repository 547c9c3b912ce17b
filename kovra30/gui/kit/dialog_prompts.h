// Questions and error messages of the computations, shown as message boxes.
#pragma once

#include <QPointer>
#include <QWidget>

#include "dialogs.h"
#include "report/prompts.h"

namespace kovra::kit {

class DialogPrompts : public Prompts {
  public:
    // The boxes are centred on `parent` (may be null).
    DialogPrompts(Dialogs& dialogs, QWidget* parent) : dialogs_(dialogs), parent_(parent) {}

    bool ask_yes_no(const std::string& title, const std::string& text) override;
    void show_error(const std::string& title, const std::string& text) override;

  private:
    Dialogs& dialogs_;
    QPointer<QWidget> parent_;
};

}  // namespace kovra::kit
