#include "platform/ui/DialogLayer.h"

#include "platform/ui/Keys.h"
#include "platform/ui/Page.h"
#include "platform/ui/ResultSlot.h"
#include "platform/ui/WindowFocus.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

DialogLayer::DialogLayer(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    hide();
    // Focus may not wander (for example by Tab) to the page beneath while a dialog is open.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (m_entries.empty() || !now || now == this || isAncestorOf(now)) return;
        if (now->window() != window()) return;
        if (QWidget *t = top()) t->setFocus(Qt::PopupFocusReason);
    });
}

std::shared_ptr<ResultSlot> DialogLayer::open(QWidget *dialog, const DialogOptions &options)
{
    auto slot = std::make_shared<ResultSlot>();
    Entry entry{dialog, options, slot, WindowFocus::holder(this)};
    dialog->setParent(this);
    m_entries.push_back(entry);
    setGeometry(parentWidget()->rect());
    show();
    raise();
    place(dialog);
    dialog->show();
    dialog->raise();
    // The dialog takes the focus as soon as it is shown.
    if (dialog->focusPolicy() != Qt::NoFocus || dialog->focusProxy()) dialog->setFocus(Qt::PopupFocusReason);
    else setFocus(Qt::PopupFocusReason);
    update();
    Q_EMIT changed();
    return slot;
}

QWidget *DialogLayer::top() const { return m_entries.empty() ? nullptr : m_entries.back().dialog.data(); }

bool DialogLayer::close(QWidget *widget, const QVariant &result)
{
    for (size_t i = m_entries.size(); i-- > 0;) {
        QWidget *d = m_entries[i].dialog;
        if (d && (d == widget || d->isAncestorOf(widget))) {
            finish(i, result);
            return true;
        }
    }
    return false;
}

bool DialogLayer::closeTop(bool byBack)
{
    if (m_entries.empty()) return false;
    if (byBack && !m_entries.back().options.backDismissible) return false;
    finish(m_entries.size() - 1, QVariant());
    return true;
}

void DialogLayer::closeAll()
{
    while (!m_entries.empty()) finish(m_entries.size() - 1, QVariant());
}

void DialogLayer::finish(size_t index, const QVariant &result)
{
    Entry entry = m_entries[index];
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(index));
    if (entry.dialog) {
        entry.dialog->hide();
        entry.dialog->deleteLater();
    }
    if (m_entries.empty()) {
        hide();
        giveKeysBack(entry.previousFocus);
    } else if (QWidget *t = top()) {
        t->setFocus(Qt::PopupFocusReason);
    }
    // A window that was never activated (no window manager) or lost it meanwhile asks again, so
    // that the focus moves from code that follow reach the widgets.
    WindowFocus::activate(this);
    update();
    Q_EMIT changed();
    entry.slot->deliver(result);
}

void DialogLayer::giveKeysBack(QWidget *previous)
{
    // The widget that had the keys before, while it is still a shown part of this window and not
    // of a closed dialog; else the page on top.
    const bool usable = previous && previous->isVisible() && previous->window() == window() && previous != this
                        && !isAncestorOf(previous);
    if (usable) {
        previous->setFocus(Qt::PopupFocusReason);
        return;
    }
    auto *navigator = qobject_cast<Navigator *>(parentWidget());
    if (Page *page = navigator ? navigator->currentPage() : nullptr) page->setFocus(Qt::PopupFocusReason);
}

void DialogLayer::place(QWidget *dialog)
{
    if (!dialog) return;
    const QRect area = rect();
    const QVariant margin = dialog->property(marginProperty);
    QSize size = dialog->sizeHint().boundedTo(area.size());
    if (margin.isValid()) {
        const int w = std::max(0, area.width() - 2 * margin.toInt());
        const int h = dialog->hasHeightForWidth() ? dialog->heightForWidth(w) : dialog->sizeHint().height();
        size = QSize(w, std::min(h, area.height()));
    }
    QRect r(QPoint(0, 0), size);
    r.moveCenter(area.center());
    dialog->setGeometry(r);
}

void DialogLayer::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    for (const Entry &e : m_entries) p.fillRect(rect(), e.options.barrierColor);
}

void DialogLayer::resizeEvent(QResizeEvent *)
{
    for (const Entry &e : m_entries) place(e.dialog);
}

void DialogLayer::keyPressEvent(QKeyEvent *event)
{
    // Keys the dialog did not use end here: they never reach the page beneath. A held back key's
    // repeats close nothing, as they pop nothing on the navigator: the press that opened a
    // question must not close it again.
    if (Keys::isSystemBack(event->key()) && !event->isAutoRepeat()) closeTop(true);
    event->accept();
}

void DialogLayer::keyReleaseEvent(QKeyEvent *event) { event->accept(); }

void DialogLayer::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::BackButton) closeTop(true);
    else if (!m_entries.empty() && m_entries.back().options.barrierDismissible) closeTop(false);
    // A tap on the barrier must not leave the remote's keys with the layer instead of the dialog.
    if (QWidget *t = top()) t->setFocus(Qt::PopupFocusReason);
    event->accept();
}

void DialogLayer::mouseReleaseEvent(QMouseEvent *event) { event->accept(); }

bool DialogLayer::event(QEvent *event)
{
    // Shortcuts and tab moves must not carry the focus back to the page beneath.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}
