/*
 * Shows the guide of one channel in a stacked widget of four pages: an empty page, a spinner, a
 * scrolling list of EpgEntryView rows, and a label for an empty answer. setStreamId switches to
 * the spinner and starts fetch as a detached task. fetch fills the rows through show and then
 * picks the list or the empty label. A serial counter, bumped on every change of stream, lets
 * fetch tell whether its answer is still the one wanted.
 */
#include "presentation/screens/live/EpgPanel.h"

#include "helpers/Translator.h"
#include "platform/core/DetachedTask.h"
#include "presentation/screens/live/EpgEntryView.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/ArcSpinner.h"
#include "repository/api/IpTvApi.h"

#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

EpgPanel::EpgPanel(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_body = new QStackedWidget(this);
    column->addWidget(m_body);

    m_none = new QWidget(m_body);
    m_body->addWidget(m_none);

    auto *spinBox = new QWidget(m_body);
    auto *spinLayout = new QVBoxLayout(spinBox);
    m_spinner = new ArcSpinner({MyThemApp::progress(), 2.5, 22, 1000}, spinBox);
    m_spinner->setFixedSize(28, 28);
    spinLayout->addWidget(m_spinner, 0, Qt::AlignCenter);
    m_body->addWidget(spinBox);

    m_scroll = new QScrollArea(m_body);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; border: none; }"));
    m_scroll->viewport()->setAutoFillBackground(false);
    m_list = new QWidget;
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(0);
    m_scroll->setWidget(m_list);
    // The scroll area fills its content by default; the guide shows the panel behind it.
    m_list->setAutoFillBackground(false);
    m_body->addWidget(m_scroll);

    m_empty = new QLabel(m_body);
    m_empty->setTextFormat(Qt::PlainText);
    m_empty->setAlignment(Qt::AlignCenter);
    QFont f = MyThemApp::font(14);
    m_empty->setFont(f);
    QPalette p = m_empty->palette();
    p.setColor(QPalette::WindowText, MyThemApp::muted());
    m_empty->setPalette(p);
    m_body->addWidget(m_empty);
    m_body->setCurrentWidget(m_none);
    retranslate();
}

void EpgPanel::setStreamId(const std::optional<QString> &streamId)
{
    // Setting the same id again, null after null included, neither asks again nor changes the
    // page.
    if (streamId == m_streamId) return;
    m_streamId = streamId;
    // Example: a request for channel A takes serial 1 and a switch to B takes serial 2. When A's
    // answer arrives, 1 != 2, so fetch drops it.
    const int serial = ++m_serial;
    if (!streamId) {
        // The old rows are removed so nothing of the previous channel stays in the list.
        show({});
        m_body->setCurrentWidget(m_none);
        return;
    }
    // The spinner's parent is the box added to the stack as its second page.
    m_body->setCurrentWidget(m_spinner->parentWidget());
    DetachedTask::start(fetch(QPointer<EpgPanel>(this), *streamId, serial));
}

QCoro::Task<> EpgPanel::fetch(QPointer<EpgPanel> self, QString streamId, int serial)
{
    IpTvApi api;
    const QList<EpgModel> entries = co_await api.getEPGbyStreamId(streamId);
    // Another channel came under the cursor meanwhile: its own request answers for it.
    if (!self || self->m_serial != serial) co_return;
    self->show(entries);
    // An answer with no entries shows the translated no_epg_available label instead of an empty
    // list.
    self->m_body->setCurrentWidget(entries.isEmpty() ? static_cast<QWidget *>(self->m_empty) : self->m_scroll);
    Q_EMIT self->guideShown();
}

void EpgPanel::show(const QList<EpgModel> &entries)
{
    for (EpgEntryView *e : std::as_const(m_entries)) e->deleteLater();
    m_entries.clear();
    // This loop also takes out the dividers and the trailing stretch. The stretch item has no
    // widget, so only the item itself is deleted.
    while (QLayoutItem *item = m_listLayout->takeAt(0)) {
        if (QWidget *w = item->widget()) w->deleteLater();
        delete item;
    }
    for (int i = 0; i < entries.size(); ++i) {
        // A 1 px divider goes between entries and never before the first, so n entries give n - 1
        // dividers.
        if (i > 0) {
            auto *line = new QFrame(m_list);
            line->setFixedHeight(1);
            line->setAutoFillBackground(true);
            QPalette p = line->palette();
            p.setColor(QPalette::Window, MyThemApp::surface());
            line->setPalette(p);
            m_listLayout->addWidget(line);
        }
        auto *view = new EpgEntryView(entries.at(i), m_list);
        m_listLayout->addWidget(view);
        m_entries << view;
    }
    // The stretch keeps a short guide at the top of the scroll area.
    m_listLayout->addStretch(1);
}

QString EpgPanel::bodyShown() const
{
    QWidget *current = m_body->currentWidget();
    if (current == m_none) return QStringLiteral("none");
    if (current == m_scroll) return QStringLiteral("list");
    if (current == m_empty) return QStringLiteral("empty");
    // The only page left is the spinner box.
    return QStringLiteral("spinner");
}

void EpgPanel::retranslate()
{
    m_empty->setText(i18n::tr(QStringLiteral("no_epg_available")));
    for (EpgEntryView *e : std::as_const(m_entries)) e->retranslate();
}
