// Test helper: a prompter that answers from queues and records every box it shows, so
// that windows run headless without modal boxes.
#pragma once

#include <QStringList>
#include <deque>
#include <optional>
#include <vector>

#include "prompter.h"

namespace qel {

// Stands in for a Prompter. Each error, internal error or information call appends a Box, and each
// question is answered from the front of its queue.
class RecordingPrompter : public Prompter {
  public:
    struct Box {
        QString kind;  // "error", "internal error" or "information"
        QString text;
        int help_context = 0;
        QString detail;
    };
    // Every box shown, in the order shown; texts() lists just their texts.
    std::vector<Box> boxes;
    // Answers to choose_file_type, front first. An empty queue gives nullopt, the same answer as a
    // cancelled chooser.
    std::deque<std::optional<FileKind>> kinds;
    // One queue serves both open_file_name and save_file_name. When it runs out they return an
    // empty name, the cancelled answer.
    std::deque<QString> files;
    std::deque<int> counts;  // answers to ask_count; none left gives the default
    QStringList count_prompts;
    // confirm_exit returns this every time it is called.
    bool exit_answer = false;
    int beeps = 0;
    QString printed_title, printed_text;

    void error(const QString& text, int context, const QString& detail) override {
        boxes.push_back({"error", text, context, detail});
    }
    void internal_error(const QString& text, const QString& detail) override {
        boxes.push_back({"internal error", text, 0, detail});
    }
    void information(const QString& text) override {
        boxes.push_back({"information", text, 0, {}});
    }
    bool confirm_exit() override { return exit_answer; }
    void beep() override { ++beeps; }
    std::optional<FileKind> choose_file_type(const QString&) override { return take(kinds); }
    QString open_file_name(const QString&) override { return take(files); }
    QString save_file_name(const QString&, const QString&) override { return take(files); }
    // The prompt is recorded before answering, so it is kept even when the default is returned.
    int ask_count(const QString& prompt, int default_value, int) override {
        count_prompts << prompt;
        if (counts.empty()) return default_value;
        const int answer = counts.front();
        counts.pop_front();
        return answer;
    }
    bool print_text(const QString& title, const QString& text) override {
        // Only the last title and text are kept, and the print is reported as done.
        printed_title = title, printed_text = text;
        return true;
    }

    QStringList texts() const {
        QStringList out;
        for (const auto& b : boxes) out << b.text;
        return out;
    }

  private:
    // Pops the front of a queue, or returns a value-initialised T when the queue is empty: nullopt
    // for kinds, an empty QString for files.
    template <class T>
    static T take(std::deque<T>& queue) {
        if (queue.empty()) return T{};
        T value = queue.front();
        queue.pop_front();
        return value;
    }
};

}  // namespace qel
