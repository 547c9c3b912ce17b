// Whose results a window shows: the session's number of the data set they were computed
// from and, once another data set has taken its place, the name of that earlier data set,
// which the window's caption, its copy and its print then show. Such a window keeps its
// results until it is closed, but never offers them as those of the data set now open.
#pragma once

#include <QString>
#include <optional>

namespace qel {

class ResultsOrigin {
  public:
    // Results of the data set of number `serial` (DataSetOrigin::serial).
    void set(int serial) {
        serial_ = serial;
        earlier_name_.reset();
    }
    int serial() const { return serial_; }

    // That data set, named `name` (the name of its data file, if any), has been replaced.
    void mark_replaced(const QString& name) { earlier_name_ = name; }
    bool replaced() const { return earlier_name_.has_value(); }

    // `base`, or for an earlier data set "Full Results [earlier data set: hake.dat]".
    QString caption(const QString& base) const;
    // Nothing, or for an earlier data set the line "Results of an earlier data set
    // (hake.dat), not of the data set now open".
    QString note() const;

  private:
    QString shown_name() const;

    int serial_ = 0;
    std::optional<QString> earlier_name_;
};

}  // namespace qel
