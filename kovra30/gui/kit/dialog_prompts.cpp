/*
 * Puts the computations' questions and errors through a Dialogs object; the parent is held by a
 * QPointer, so it becomes null once its window is destroyed.
 */
#include "dialog_prompts.h"

namespace kovra::kit {

bool DialogPrompts::ask_yes_no(const std::string& text) {
    const MessageBoxRequest request{QString::fromStdString(title_), QString::fromStdString(text),
                                    Buttons::yes_no, Icon::question, Answer::yes};
    // Only Yes counts as agreement; No or a closed box gives false.
    return dialogs_.message_box(parent_, request) == Answer::yes;
}

void DialogPrompts::show_error(const std::string& title, const std::string& text) {
    const MessageBoxRequest request{QString::fromStdString(title), QString::fromStdString(text),
                                    Buttons::ok, Icon::stop, Answer::ok};
    dialogs_.message_box(parent_, request);
}

}  // namespace kovra::kit
