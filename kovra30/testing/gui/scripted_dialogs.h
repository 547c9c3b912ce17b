// Dialogs with answers given in advance, for tests: each request is recorded and
// takes the next scripted answer. A request with no answer left counts in
// `unscripted` and is answered as if the user had cancelled.
#pragma once

#include <QPrinter>
#include <deque>
#include <functional>
#include <vector>

#include "gui/kit/dialogs.h"

namespace kovra::testing {

class ScriptedDialogs : public kit::Dialogs {
  public:
    struct ChooserRequest {
        QString title;
        QString start;
        QStringList filters;
        QString filter;  // the filter shown first, where the caller chose one
    };

    std::deque<kit::Answer> answers;
    std::deque<std::optional<QString>> folders;
    std::deque<std::optional<QString>> open_names;
    std::deque<std::optional<QString>> save_names;
    // The filter the user picks in each save dialog that returns a name and a filter;
    // when none is left the filter shown first is kept.
    std::deque<QString> save_filters;
    // Printer set-up: accepted prints into this PDF file, with the user's other choices
    // in the dialog (page range, copies, orientation) made by `print_settings`, when
    // given; empty cancels.
    QString print_to_pdf;
    std::function<void(QPrinter&)> print_settings;

    std::vector<kit::MessageBoxRequest> boxes;
    std::vector<ChooserRequest> choosers;
    int print_requests = 0;
    int unscripted = 0;

    kit::Answer message_box(QWidget*, const kit::MessageBoxRequest& request) override {
        boxes.push_back(request);
        if (answers.empty()) {
            ++unscripted;
            return request.buttons == kit::Buttons::ok ? kit::Answer::ok : kit::Answer::cancel;
        }
        const kit::Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    std::optional<QString> choose_folder(QWidget*, const QString& title,
                                         const QString& start) override {
        choosers.push_back({title, start, {}, {}});
        return next(folders);
    }
    std::optional<QString> open_file_name(QWidget*, const QString& title, const QString& start,
                                          const QStringList& filters) override {
        choosers.push_back({title, start, filters, {}});
        return next(open_names);
    }
    std::optional<QString> save_file_name(QWidget*, const QString& title, const QString& start,
                                          const QStringList& filters,
                                          QString* filter = nullptr) override {
        QString shown;
        if (filter) shown = filters.contains(*filter) ? *filter : filters.value(0);
        choosers.push_back({title, start, filters, shown});
        std::optional<QString> name = next(save_names);
        if (filter && name) {
            *filter = shown;
            if (!save_filters.empty()) {
                *filter = save_filters.front();
                save_filters.pop_front();
            }
        }
        return name;
    }
    bool setup_printer(QWidget*, QPrinter& printer, bool selection) override {
        ++print_requests;
        if (print_to_pdf.isEmpty()) return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(print_to_pdf);
        // The system's dialog offers the selection chosen.
        if (selection) printer.setPrintRange(QPrinter::Selection);
        if (print_settings) print_settings(printer);
        return true;
    }

  private:
    std::optional<QString> next(std::deque<std::optional<QString>>& queue) {
        if (queue.empty()) {
            ++unscripted;
            return std::nullopt;
        }
        std::optional<QString> answer;
        if (queue.front().has_value()) answer = *queue.front();
        queue.pop_front();
        return answer;
    }
};

}  // namespace kovra::testing
