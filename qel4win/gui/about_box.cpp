/*
 * Builds the about dialog: a picture decoded from JPEG data at the top, the program's name and
 * version, a description, credits, two references each beside a small painted picture, a
 * disclaimer and an OK button. image_from_jpeg turns the picture bytes into an image or a reason.
 * For the read only, it routes Qt's log messages through gather_jpeg_warnings to catch the JPEG
 * reader's complaints about damaged data. A refused picture is replaced by its reason. The version
 * label and the last credit line are ClickableLabels whose clicked signals open an information box
 * with the build date or the joke. Once the layout is built, every word-wrapped label is fixed to
 * the picture's width, at least 360 pixels.
 */
#include "gui/about_box.h"

#include <QBuffer>
#include <QDate>
#include <QDialogButtonBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QImageReader>
#include <QLocale>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

// The resources of a static library are registered by name, outside any namespace.
static void register_about_resources() {
    // Registers the resources compiled under the name about_box so that the ":/qel4win/..." path
    // can be opened; about_picture_data calls this before each read.
    Q_INIT_RESOURCE(about_box);
}

namespace qel {

namespace {

const QString kProgram = QStringLiteral("QELwin");
// The version goes into the title label, the version label and the build-date message.
const QString kVersion = QStringLiteral("1.3");

constexpr const char* kWhatItDoes =
    "Length-based pseudo-cohort analysis of an exploited fish stock, from the catch of one "
    "period split by size or age class and by fishing gear: virtual population analysis "
    "or cohort analysis, global statistics, yield per recruit, transition, sensitivity "
    "and size-to-age conversion.";
// Only the first two entries become plain wrapped labels; the constructor makes the third the
// clickable joke line, so the order of the entries matters.
constexpr const char* kCredits[] = {
    "For stocks whose catch is measured by length or by age.",
    "Written in C++ with Qt.",
    "No fish were harmed in the making of this program.",
};
// Shown only when the last credit line is clicked.
constexpr const char* kJoke =
    "Every fish in QELwin is virtual: it lives only in a virtual population analysis.";
constexpr const char* kDisclaimer = "Provided as is, without warranty of any kind.";
// Each reference is paired by index with one of the two small pictures in the References group.
constexpr const char* kReferences[] = {
    "Jones, R. (1984). Assessing the effects of changes in exploitation pattern using length "
    "composition data (with notes on VPA and cohort analysis). FAO Fisheries Technical "
    "Paper 256.",
    "Pope, J.G. (1972). An investigation of the accuracy of virtual population analysis "
    "using cohort analysis. ICNAF Research Bulletin 9: 65-74.",
};

// Side in pixels of both reference pictures; the reference texts are narrowed by this plus 40 so
// that they fit beside them.
constexpr int kSmallPicture = 48;

// Length against age along the von Bertalanffy curve.
QPixmap growth_picture() {
    QPixmap pixmap(kSmallPicture, kSmallPicture);
    pixmap.fill(QColor(240, 246, 252));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.drawLine(6, 42, 44, 42);
    p.drawLine(6, 42, 6, 5);
    p.setPen(QPen(QColor(60, 60, 60), 1, Qt::DashLine));
    // Dashed line at y = 9, which is 42 − 33, the height the curve approaches but never reaches.
    p.drawLine(6, 9, 44, 9);
    QPainterPath curve;
    for (int x = 0; x <= 38; ++x) {
        // The curve rises from the axis at y = 42 toward y = 9 as 1 − e^(−0.09x) nears 1; at x =
        // 38 it is at about 42 − 33·0.967 ≈ 10.1.
        const double y = 42 - 33 * (1 - std::exp(-0.09 * x));
        if (x == 0)
            curve.moveTo(6 + x, y);
        else
            curve.lineTo(6 + x, y);
    }
    p.setPen(QPen(QColor(200, 90, 40), 2));
    p.drawPath(curve);
    return pixmap;
}

// Survivors of a cohort, class after class.
QPixmap cohort_picture() {
    QPixmap pixmap(kSmallPicture, kSmallPicture);
    pixmap.fill(QColor(240, 246, 252));
    QPainter p(&pixmap);
    p.setPen(QPen(QColor(40, 80, 130), 1));
    p.setBrush(QColor(70, 120, 175));
    // Each bar is 0.68 of the one before and stands on the baseline at y = 42: heights 34, 23.1,
    // 15.7, and so on down to about 4.9 for the sixth.
    double height = 34;
    for (int i = 0; i < 6; ++i) {
        p.drawRect(QRectF(6 + i * 6.5, 42 - height, 5, height));
        height *= 0.68;
    }
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.drawLine(4, 42, 45, 42);
    return pixmap;
}

// The label has no parent until a layout takes it. Its word wrap is what later marks it for the
// width fix in the constructor.
QLabel* wrapped(const QString& text) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    return label;
}

}  // namespace

QByteArray about_picture_data() {
    register_about_resources();
    QFile file(QStringLiteral(":/qel4win/about_picture.jpg"));
    // An empty array when the resource cannot be opened; image_from_jpeg then gives "empty" as the
    // reason.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

namespace {

// What Qt's JPEG reader reports about damaged data while it reads (it goes on and gives
// the part it could read), gathered by a message handler installed for the read.
QStringList jpeg_warnings;
// The handler that was in place before the read, so that messages of other categories still reach
// it; null outside a read.
QtMessageHandler handler_before_read = nullptr;

// Keeps only the messages of the JPEG reader's logging category and passes every other message on
// to the previous handler, if there was one.
void gather_jpeg_warnings(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (context.category && qstrcmp(context.category, "qt.gui.imageio.jpeg") == 0) {
        jpeg_warnings << text;
        return;
    }
    if (handler_before_read) handler_before_read(type, context, text);
}

}  // namespace

QImage image_from_jpeg(const QByteArray& data, QString* error) {
    jpeg_warnings.clear();
    // The gathering handler is installed just around the read and the previous one is put back
    // right after, so only warnings from this read reach jpeg_warnings.
    handler_before_read = qInstallMessageHandler(gather_jpeg_warnings);
    // QBuffer opens on a non-const array, hence the local copy of the data.
    QByteArray bytes = data;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    QImage image = reader.read();
    qInstallMessageHandler(handler_before_read);
    handler_before_read = nullptr;

    // A picture is shown whole or not at all: a stream that the reader had to patch up
    // (data missing, the end marker missing) counts as damaged.
    QString reason;
    // Checked in this order: a failed read gives the reader's error, or "empty" when there was no
    // data. A read with logged warnings gives those warnings. A clean read still fails when the
    // data does not end with the end-of-image bytes.
    if (image.isNull())
        reason =
            data.isEmpty() ? QStringLiteral("the picture's data is empty") : reader.errorString();
    else if (!jpeg_warnings.isEmpty())
        reason = jpeg_warnings.join(QStringLiteral("; "));
    else if (!data.endsWith(QByteArray("\xff\xd9", 2)))
        reason = QStringLiteral("Premature end of JPEG file: the end-of-image marker is missing");
    if (!reason.isEmpty()) {
        // `error` may be null; the caller still gets a null image.
        if (error) *error = reason;
        return {};
    }
    // Converted to RGB888 so that a grey JPEG also comes out with three colour channels.
    return image.convertToFormat(QImage::Format_RGB888);
}

QString build_date_text() {
    // __DATE__ reads "Dec 14 2025", with a blank before a one-digit day.
    const QDate date =
        QDate::fromString(QString::fromLatin1(__DATE__).simplified(), QStringLiteral("MMM d yyyy"));
    // The C locale gives English month names whatever the user's locale, so the text always has
    // the "d MMMM yyyy" form.
    return QLocale::c().toString(date, QStringLiteral("d MMMM yyyy"));
}

ClickableLabel::ClickableLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setCursor(Qt::PointingHandCursor);
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event) {
    // A press released outside the label, or with another button, emits nothing; the base handler
    // runs in every case.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

AboutBox::AboutBox(QWidget* parent, const QByteArray& picture) : QDialog(parent) {
    setWindowTitle(tr("About %1").arg(kProgram));
    picture_ = new QLabel;
    picture_->setObjectName(QStringLiteral("picture"));
    picture_->setAlignment(Qt::AlignCenter);
    picture_->setFrameShape(QFrame::StyledPanel);
    QString error;
    const QImage image = image_from_jpeg(picture, &error);
    // A refused picture leaves the label as text with the reason, so the dialog still opens with
    // bad data.
    if (image.isNull())
        picture_->setText(tr("The picture cannot be shown: %1").arg(error));
    else
        picture_->setPixmap(QPixmap::fromImage(image));

    auto* name = new QLabel(kProgram);
    QFont name_font = name->font();
    name_font.setPointSizeF(name_font.pointSizeF() * 1.8);
    name_font.setBold(true);
    name->setFont(name_font);
    auto* title = new QLabel(QStringLiteral("QEL ") + kVersion);
    version_ = new ClickableLabel(tr("Version %1").arg(kVersion));
    version_->setObjectName(QStringLiteral("version"));
    version_->setToolTip(tr("Click for the date this program was built"));
    auto* heading = new QHBoxLayout;
    heading->addWidget(name);
    heading->addWidget(title, 0, Qt::AlignBottom);
    heading->addStretch();
    heading->addWidget(version_, 0, Qt::AlignBottom);

    auto* credits = new QVBoxLayout;
    credits->setSpacing(2);
    for (int i = 0; i < 2; ++i) credits->addWidget(wrapped(QString::fromUtf8(kCredits[i])));
    joke_ = new ClickableLabel(QString::fromUtf8(kCredits[2]));
    joke_->setObjectName(QStringLiteral("joke"));
    joke_->setWordWrap(true);
    credits->addWidget(joke_);

    auto* references = new QGroupBox(tr("References"));
    auto* reference_grid = new QGridLayout(references);
    const QPixmap pictures[] = {growth_picture(), cohort_picture()};
    for (int i = 0; i < 2; ++i) {
        auto* small = new QLabel;
        small->setPixmap(pictures[i]);
        reference_grid->addWidget(small, i, 0, Qt::AlignTop);
        reference_grid->addWidget(wrapped(QString::fromUtf8(kReferences[i])), i, 1);
    }
    reference_grid->setColumnStretch(1, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(picture_);
    layout->addLayout(heading);
    layout->addWidget(wrapped(QString::fromUtf8(kWhatItDoes)));
    layout->addLayout(credits);
    layout->addWidget(references);
    layout->addWidget(wrapped(QString::fromUtf8(kDisclaimer)));
    layout->addWidget(buttons);
    // The dialog takes the size of its layout and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Texts wrap to the width of the picture.
    const int width = std::max(image.width(), 360);
    // Each word-wrapped descendant, the joke line included, gets a fixed width. The reference
    // texts, whose parent is the group box, get the picture width less the small picture and 40
    // pixels.
    for (QLabel* label : findChildren<QLabel*>()) {
        if (!label->wordWrap()) continue;
        const bool reference = label->parentWidget() == references;
        label->setFixedWidth(reference ? width - kSmallPicture - 40 : width);
    }

    // Each click builds its message anew; the build date is parsed on every click.
    connect(version_, &ClickableLabel::clicked, this, [this] {
        show_message(tr("%1 %2 was built on %3.").arg(kProgram, kVersion, build_date_text()));
    });
    connect(joke_, &ClickableLabel::clicked, this,
            [this] { show_message(QString::fromUtf8(kJoke)); });
}

void AboutBox::show_message(const QString& text) {
    // Modal: returns when the user closes the information box.
    QMessageBox::information(this, windowTitle(), text);
}

}  // namespace qel
