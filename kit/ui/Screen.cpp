/*
 * Implements the task screen base: each screen registers itself by object name in its context
 * while it lives, lays a stretched background label under its controls, and routes show, hide and
 * resize events to its overridable handlers through guarded. guarded catches Error and
 * std::exception and reports them through the context's message sink. Subclasses create their
 * controls through make, makeButton and makeLabel, and connect handlers with on, so every handler
 * runs guarded.
 */
#include "kit/ui/Screen.h"

#include "kit/Error.h"
#include "kit/ui/Images.h"

#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

Screen::Screen(ScreenContext &context, const QString &name, const QString &caption, QWidget *parent)
    : QDialog(parent), m_context(context)
{
    // The name is set before registration, so the screen can be found by it from the start.
    setObjectName(name);
    m_context.screens.add(*this);
    setWindowTitle(caption);
    JvImg = new QLabel(this);
    JvImg->setObjectName(QStringLiteral("JvImg"));
    JvImg->setPixmap(Images::background());
    JvImg->setScaledContents(true);
    // Keeps the background beneath the controls that subclasses create afterwards.
    JvImg->lower();
}

Screen::~Screen()
{
    m_context.screens.remove(*this);
}

void Screen::guarded(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const Error &error) {
        // Error is caught first so that its own text is shown; any other std::exception shows
        // what().
        messages().showError(error.text());
    } catch (const std::exception &error) {
        messages().showError(QString::fromUtf8(error.what()));
    }
}

QPushButton *Screen::makeButton(const QString &name, const QString &caption)
{
    auto *button = make<QPushButton>(name, caption);
    // In a dialog, push buttons default to auto-default, so Enter would press the focused button.
    button->setAutoDefault(false);
    return button;
}

QLabel *Screen::makeLabel(const QString &name, const QString &caption)
{
    return make<QLabel>(name, caption);
}

void Screen::FormResize()
{
    // The background always covers the whole client area.
    JvImg->setGeometry(0, 0, width(), height());
}

void Screen::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimised window, and do
    // not rerun FormShow.
    if (!event->spontaneous())
        guarded([this] { FormShow(); });
}

void Screen::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    if (!event->spontaneous())
        guarded([this] { FormClose(); });
}

void Screen::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Every resize counts, spontaneous or not.
    guarded([this] { FormResize(); });
}
