#pragma once
// Checks that a laid-out window clips nothing, at any font size, and saves its
// picture so that a reviewer can look at it.
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

#include <string>
#include <vector>

namespace qor::test {

namespace detail {

inline std::string Describe(const QWidget& widget) {
    QString text;
    if (const auto* label = qobject_cast<const QLabel*>(&widget))
        text = label->text();
    else if (const auto* button = qobject_cast<const QAbstractButton*>(&widget))
        text = button->text();
    else if (const auto* group = qobject_cast<const QGroupBox*>(&widget))
        text = group->title();
    return (QString::fromLatin1(widget.metaObject()->className()) + " \"" + text.left(40) + "\" " +
            widget.objectName())
        .toStdString();
}

inline std::string Rect(const QRect& r) {
    return (QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()))
        .toStdString();
}

// The size a text-bearing control needs; an empty size for other widgets.
inline QSize NeededSize(const QWidget& widget) {
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        if (label->wordWrap())
            return {label->minimumSizeHint().width(), label->heightForWidth(label->width())};
        return label->sizeHint();
    }
    if (qobject_cast<const QAbstractButton*>(&widget))
        return widget.sizeHint();
    if (qobject_cast<const QGroupBox*>(&widget))
        return widget.minimumSizeHint();
    return {};
}

inline bool InsideScrolledContents(const QWidget& widget) {
    for (const QWidget* p = widget.parentWidget(); p; p = p->parentWidget())
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(p))
            if (area->viewport()->isAncestorOf(&widget))
                return true;
    return false;
}

inline void Collect(const QWidget& parent, std::vector<std::string>& problems) {
    for (QObject* object : parent.children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (!child || child->isWindow() || !child->isVisible())
            continue;
        if (!InsideScrolledContents(*child)) {
            if (!parent.rect().contains(child->geometry()))
                problems.push_back(Describe(*child) + " at " + Rect(child->geometry()) +
                                   " lies outside its parent " + Describe(parent) + " of " +
                                   Rect(parent.rect()));
            const QSize needed = NeededSize(*child);
            if (child->width() < needed.width() || child->height() < needed.height())
                problems.push_back(Describe(*child) + " is " + Rect(child->rect()) + " but needs " +
                                   Rect(QRect(QPoint(), needed)));
        }
        Collect(*child, problems);
    }
}

// The least width a title bar shows a caption in: the caption in the title font,
// and beside it the window's icon and its close button, each a line high.
inline int TitleNeeds(const QWidget& window) {
    if (window.windowTitle().isEmpty())
        return 0;
    const QFontMetrics title(QFontDatabase::systemFont(QFontDatabase::TitleFont));
    return title.horizontalAdvance(window.windowTitle()) + 2 * title.height();
}

} // namespace detail

// Every visible label, button, check box, radio item and group box that is smaller
// than it needs, every visible child widget that lies outside its parent, and a
// window narrower than its title needs, one line each. `window` must be shown and
// laid out.
inline std::vector<std::string> ClippedControls(const QWidget& window) {
    std::vector<std::string> problems;
    if (window.isWindow() && window.width() < detail::TitleNeeds(window))
        problems.push_back("the window is " + std::to_string(window.width()) +
                           " wide, but its title \"" + window.windowTitle().toStdString() +
                           "\" needs " + std::to_string(detail::TitleNeeds(window)));
    detail::Collect(window, problems);
    return problems;
}

// Scales the application's font while it lives, as a larger desktop font would.
class TScaledAppFont {
public:
    explicit TScaledAppFont(double scale) : old_(QApplication::font()) {
        QFont font = old_;
        font.setPointSizeF(old_.pointSizeF() * scale);
        QApplication::setFont(font);
    }
    ~TScaledAppFont() { QApplication::setFont(old_); }
    TScaledAppFont(const TScaledAppFont&) = delete;
    TScaledAppFont& operator=(const TScaledAppFont&) = delete;

private:
    QFont old_;
};

// Saves a picture of `widget` as `name`.png in the tests' screenshot folder and
// returns its path.
inline QString SaveScreenshot(QWidget& widget, const QString& name) {
#ifdef QOR_SCREENSHOT_DIR
    const QString folder = QStringLiteral(QOR_SCREENSHOT_DIR);
#else
    const QString folder = QDir::current().filePath(QStringLiteral("screenshots"));
#endif
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    widget.grab().save(path);
    return path;
}

} // namespace qor::test
