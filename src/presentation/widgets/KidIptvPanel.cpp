/*
 * Shows a title label over a stacked body whose page is a spinner, a scrolling column of built
 * rows, a virtual row list or an empty-text label. Every setter stores its value and calls
 * refresh. refresh cuts the title to the current width and picks the page: loading wins, then the
 * list when the count is above zero, else the empty text. setItems and setVirtualItems are two
 * modes that share m_count, and item and ensureItemVisible follow m_virtualMode. The virtual page
 * is only created on the first setVirtualItems.
 */
#include "presentation/widgets/KidIptvPanel.h"

#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/ArcSpinner.h"
#include "presentation/kit/TileRows.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

KidIptvPanel::KidIptvPanel(QWidget *parent) : QWidget(parent)
{
    // The panel never takes focus, so the screen's own focus handling is not disturbed by it.
    setFocusPolicy(Qt::NoFocus);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    m_title = new QLabel(this);
    m_title->setTextFormat(Qt::PlainText);
    QFont tf = MyThemApp::font(18, QFont::Bold);
    m_title->setFont(tf);
    QPalette tp = m_title->palette();
    tp.setColor(QPalette::WindowText, MyThemApp::primary());
    m_title->setPalette(tp);
    // One line, cut with an ellipsis rather than widening the panel.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    column->addWidget(m_title);

    m_body = new QStackedWidget(this);
    column->addWidget(m_body, 1);

    // The spinner is the first page and so the current one until refresh picks another.
    m_spinner = new ArcSpinner({MyThemApp::progress(), 4, 36, 1100}, m_body);
    m_body->addWidget(m_spinner);

    m_scroll = new QScrollArea(m_body);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->viewport()->setAutoFillBackground(false);
    // Created without a parent: setWidget hands it to the scroll area, which then owns it.
    m_list = new QWidget;
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(0);
    // Rows are inserted before this stretch, so they pack against the top and the stretch takes
    // the spare height.
    m_listLayout->addStretch(1);
    m_scroll->setWidget(m_list);
    // The scroll area fills its content by default; the panel shows the screen behind it.
    m_list->setAutoFillBackground(false);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; border: none; }"));
    m_body->addWidget(m_scroll);

    m_empty = new QLabel(m_body);
    m_empty->setTextFormat(Qt::PlainText);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    QFont ef = MyThemApp::font(15);
    m_empty->setFont(ef);
    QPalette ep = m_empty->palette();
    ep.setColor(QPalette::WindowText, MyThemApp::muted());
    m_empty->setPalette(ep);
    m_body->addWidget(m_empty);

    refresh();
}

void KidIptvPanel::setTitle(const QString &title)
{
    m_titleText = title;
    refresh();
}

void KidIptvPanel::setLoading(bool loading)
{
    m_loading = loading;
    refresh();
}

void KidIptvPanel::setItems(int itemCount, ItemBuilder builder)
{
    // Rows leave the layout at once but are deleted later, so a row whose own event is still
    // running is not destroyed under it.
    for (QWidget *row : std::as_const(m_rows)) {
        m_listLayout->removeWidget(row);
        row->deleteLater();
    }
    m_rows.clear();
    m_virtualMode = false;
    // Leaving virtual mode hands the virtual list zero rows and an empty builder.
    if (m_virtual) m_virtual->setRows(0, 1, {});
    // A negative count is treated as zero, so setItems(-3, b) shows the empty text.
    m_count = std::max(0, itemCount);
    for (int i = 0; i < m_count; ++i) {
        QWidget *row = builder ? builder(i) : nullptr;
        if (!row) row = new QWidget; // a builder that gives nothing still keeps the indexes
        row->setParent(m_list);
        m_listLayout->insertWidget(i, row);
        m_rows << row;
    }
    refresh();
}

void KidIptvPanel::setVirtualItems(int itemCount, int rowHeight, ItemBuilder builder)
{
    // Coming from plain mode drops the plain rows first; setItems also clears m_virtualMode, which
    // is set again below. Repeated virtual calls skip this.
    if (!m_virtualMode) setItems(0, {});
    // The virtual list is created once, as a fourth page, and kept for later calls.
    if (!m_virtual) {
        m_virtual = new TileRows(m_body);
        m_body->addWidget(m_virtual);
    }
    m_virtualMode = true;
    m_count = std::max(0, itemCount);
    m_virtual->setRows(m_count, rowHeight, std::move(builder));
    refresh();
}

void KidIptvPanel::setEmptyText(const QString &text)
{
    m_empty->setText(text);
    refresh();
}

void KidIptvPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    refresh();
}

QWidget *KidIptvPanel::item(int index) const
{
    if (m_virtualMode) return m_virtual->row(index);
    // Out-of-range indexes, negative ones included, give nullptr.
    return index >= 0 && index < m_rows.size() ? m_rows.at(index) : nullptr;
}

void KidIptvPanel::ensureItemVisible(int index)
{
    if (m_virtualMode) {
        m_virtual->bringIntoView(index, 0);
        return;
    }
    if (QWidget *row = item(index)) {
        // Sizing the list first makes rows inserted since the last layout have real positions
        // before the scroll area measures them.
        m_list->adjustSize();
        m_scroll->ensureWidgetVisible(row, 0, 0);
    }
}

QString KidIptvPanel::bodyShown() const
{
    if (m_body->currentWidget() == m_spinner) return QStringLiteral("spinner");
    if (m_body->currentWidget() == m_scroll || (m_virtual && m_body->currentWidget() == m_virtual))
        return QStringLiteral("list");
    return QStringLiteral("empty");
}

void KidIptvPanel::refresh()
{
    // The title stays on one line: cut to the panel's width.
    m_title->setText(width() > 0 ? m_title->fontMetrics().elidedText(m_titleText, Qt::ElideRight, width()) : m_titleText);

    // Loading takes priority over items. The cast gives both branches of the choice the same type.
    if (m_loading) m_body->setCurrentWidget(m_spinner);
    else if (m_count > 0) m_body->setCurrentWidget(m_virtualMode ? static_cast<QWidget *>(m_virtual) : m_scroll);
    else m_body->setCurrentWidget(m_empty);
}
