// The prompter of the window tests: it answers every question from queues (an empty queue
// answers as a cancelled dialog would) and records every box it shows and what it
// printed, so that windows run headless without modal boxes.
#pragma once

#include <QImage>
#include <QPainter>
#include <QStringList>
#include <deque>
#include <optional>
#include <vector>

#include "gui/prompter.h"

namespace qel::test {

class RecordingPrompter : public Prompter {
  public:
    struct Box {
        QString kind;  // "error", "internal error" or "information"
        QString text;
        int help_context = 0;
        QString detail;
    };
    std::vector<Box> boxes;
    int beeps = 0;

    // Answers.
    bool exit_answer = false;                           // of the exit question
    std::deque<std::optional<FileKind>> kinds;          // of the file-type chooser
    std::deque<QString> files;                          // of the open and save dialogs
    std::deque<int> counts;                             // of ask_count; none left: the default
    std::deque<std::optional<YprOptions>> ypr_options;  // of the yield-per-recruit options
    std::deque<bool> answers;                           // of ask(); none left: No

    // What was asked.
    QStringList count_prompts;
    QStringList count_rules;  // what ask_count tells of a count refused
    QStringList questions;
    QStringList save_titles;  // of save_file_name_as

    // What was printed last: a text, or a picture drawn on a page of 800 x 560.
    QString printed_title, printed_text;
    QImage printed_picture;

    void error(const QString& text, int context, const QString& detail) override {
        boxes.push_back({"error", text, context, detail});
    }
    void internal_error(const QString& text, const QString& detail) override {
        boxes.push_back({"internal error", text, 0, detail});
    }
    using Prompter::information;
    void information(const QString& text, const QString& detail) override {
        boxes.push_back({"information", text, 0, detail});
    }
    bool confirm_exit() override { return exit_answer; }
    void beep() override { ++beeps; }
    std::optional<FileKind> choose_file_type(const QString&) override { return take(kinds); }
    QString open_file_name(const QString&) override { return take(files); }
    QString save_file_name(const QString&, const QString&) override { return take(files); }
    QString save_file_name_as(const QString& title, const QString&, const QString&) override {
        save_titles << title;
        return take(files);
    }
    int ask_count(const QString& prompt, int default_value, int, const QString& rule) override {
        count_prompts << prompt;
        count_rules << rule;
        return counts.empty() ? default_value : take(counts);
    }
    std::optional<YprOptions> choose_ypr_options(int) override { return take(ypr_options); }
    bool ask(const QString& text) override {
        questions << text;
        return take(answers);
    }
    bool print_text(const QString& title, const QString& text) override {
        printed_title = title, printed_text = text;
        return true;
    }
    bool print_picture(const QString& title, const PicturePaint& paint) override {
        printed_title = title;
        printed_picture = QImage(800, 560, QImage::Format_ARGB32);
        printed_picture.fill(Qt::white);
        QPainter painter(&printed_picture);
        paint(painter, QRectF(0, 0, 800, 560), nullptr);
        return true;
    }

    // The texts of the boxes shown, in order; the last one.
    QStringList texts() const {
        QStringList out;
        for (const auto& b : boxes) out << b.text;
        return out;
    }
    QString last() const { return boxes.empty() ? QString() : boxes.back().text; }

  private:
    template <class T>
    static T take(std::deque<T>& queue) {
        if (queue.empty()) return T{};
        T value = queue.front();
        queue.pop_front();
        return value;
    }
};

}  // namespace qel::test
