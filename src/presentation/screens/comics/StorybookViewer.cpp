/*
 * Shows one downloaded storybook. The constructor stacks the pager with the error label, places
 * the close, page-label and chevron controls by hand over the background, and defers the download.
 * The download hands the PDF bytes to the renderer, whose opened or failed signal sets m_total or
 * m_error; the pager's pageChanged sets m_page. Each change ends in refresh, which derives the
 * label text, the button visibility and the lit button from those fields and then calls
 * placeControls.
 */
#include "presentation/screens/comics/StorybookViewer.h"

#include "helpers/Translator.h"
#include "platform/core/DetachedTask.h"
#include "platform/ui/Keys.h"
#include "presentation/screens/comics/PdfPageRenderer.h"
#include "presentation/screens/comics/StorybookFocus.h"
#include "presentation/screens/comics/StorybookPager.h"
#include "presentation/screens/games/GameIcons.h"
#include "presentation/theme/FaIcon.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/CardTallButton.h"
#include "presentation/widgets/KidAuthBackground.h"
#include "presentation/widgets/PlainLabel.h"
#include "repository/api/StorybookDownload.h"

#include <QEvent>
#include <QLabel>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int kSide = 12;
constexpr int kTop = 8;
constexpr int kBottom = 24;
constexpr int kButtonHeight = 48;
constexpr int kPillHeight = 30;

// Every viewer button is the same compact icon button with a 48-pixel face.
CardTallButton *iconButton(char32_t icon, QWidget *parent)
{
    auto *button = new CardTallButton(parent);
    button->setCompact(true);
    button->setFaceHeight(kButtonHeight);
    button->setFontSize(16);
    button->setIcon(icon);
    return button;
}
} // namespace

StorybookViewer::StorybookViewer(KidStory story, QWidget *parent) : FocusPage(parent), m_story(std::move(story))
{
    setFocusPolicy(Qt::StrongFocus);
    m_renderer = new PdfPageRenderer(this);
    connect(m_renderer, &PdfPageRenderer::opened, this, [this](int count) { onOpened(count); });
    connect(m_renderer, &PdfPageRenderer::failed, this, [this](const QString &error) { onFailed(error); });

    auto *content = new QWidget;
    content->setAttribute(Qt::WA_TranslucentBackground);
    // The pager and the error label share one place; refresh picks which one is current.
    auto *stack = new QStackedLayout(content);
    m_pager = new StorybookPager(m_renderer, content);
    connect(m_pager, &StorybookPager::pageChanged, this, [this](int page) { onPageChanged(page); });
    stack->addWidget(m_pager);
    m_errorLabel = plainLabel(QString(), MyThemApp::font(18, QFont::Bold), Qt::white, content);
    stack->addWidget(m_errorLabel);
    // The background holds the content and is the page's only layout child. The buttons stay out
    // of layouts and are positioned by placeControls.
    auto *background = new KidAuthBackground(content, this);
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(background);

    m_close = iconButton(FaIcon::kXmark, this);
    m_close->setOnTap([this] { close(); });
    m_pageLabel = plainTextLabel(MyThemApp::font(12, QFont::Bold), Qt::white, this);
    m_pageLabel->setAlignment(Qt::AlignCenter);
    // A pill: the corner radius is half the fixed height (a larger one is not drawn at all).
    m_pageLabel->setFixedHeight(kPillHeight);
    m_pageLabel->setStyleSheet(
        QStringLiteral("QLabel { background: rgba(0, 0, 0, %1); border-radius: %2px; padding: 0px 14px; }")
            .arg(qAlpha(MyThemApp::kPagePill))
            .arg(kPillHeight / 2));
    // The chevrons keep their own sides in either direction.
    m_previous = iconButton(GameIcons::kChevronLeft, this);
    // Out-of-range pages from these taps are ignored by goToPage.
    m_previous->setOnTap([this] { goToPage(m_page - 1); });
    m_next = iconButton(GameIcons::kChevronRight, this);
    m_next->setOnTap([this] { goToPage(m_page + 1); });

    retranslate();
    refresh();
    // Once the page is on the navigator, so that even an address refused at once is shown as such.
    QTimer::singleShot(0, this, [this] { DetachedTask::start(download(this)); });
}

StorybookViewer::~StorybookViewer() = default;

QCoro::Task<> StorybookViewer::download(QPointer<StorybookViewer> self)
{
    // The address is read before the first suspension. The zero-delay timer has this viewer as its
    // context, so it only starts the task while the viewer exists.
    const QString address = self->m_story.pdfUrl.value_or(QString());
    const StorybookDownload::Result result = co_await StorybookDownload::fetch(address);
    // After the await, the viewer may have been destroyed or left the screen, so nothing is
    // touched unless both checks pass.
    if (!self || !self->stillShown()) co_return;
    if (!result.ok()) {
        self->onFailed(result.error);
        co_return;
    }
    self->m_renderer->open(result.bytes);
}

void StorybookViewer::onOpened(int pageCount)
{
    if (!stillShown()) return;
    m_total = pageCount;
    m_pager->setPageCount(pageCount);
    refresh();
}

void StorybookViewer::onFailed(const QString &error)
{
    if (!stillShown()) return;
    m_error = error;
    refresh();
}

QString StorybookViewer::errorText() const { return m_errorLabel->text(); }
QString StorybookViewer::pageLabelText() const { return m_pageLabel->text(); }
bool StorybookViewer::isPageLabelShown() const { return !m_pageLabel->isHidden(); }

void StorybookViewer::goToPage(int page)
{
    // Requests outside 1 to m_total stop here, such as Right from the close button on the last
    // page, or any page before the book has opened.
    if (page < 1 || page > m_total) return;
    m_pager->goToPage(page);
}

void StorybookViewer::onPageChanged(int page)
{
    m_page = page;
    // With 5 pages, reaching page 5 with the focus on Next moves the focus to Previous, since Next
    // is now hidden.
    m_focus = StorybookFocus::afterPageChange(m_focus, m_page, m_total);
    refresh();
}

void StorybookViewer::retranslate()
{
    m_errorLabel->setText(i18n::tr(QStringLiteral("error_loading")));
    refresh();
}

void StorybookViewer::refresh()
{
    // The error label replaces the pager whenever an error text has been set.
    if (auto *stack = qobject_cast<QStackedLayout *>(m_pager->parentWidget()->layout()))
        stack->setCurrentWidget(m_error ? static_cast<QWidget *>(m_errorLabel) : m_pager);
    const bool pages = m_total > 0;
    m_pageLabel->setText(i18n::tr(QStringLiteral("page_of"), {{QStringLiteral("current"), QString::number(m_page)},
                                                             {QStringLiteral("total"), QString::number(m_total)}}));
    m_pageLabel->setVisible(pages);
    // Each chevron shows only where it can be used: Previous from page 2 on, Next before the last
    // page.
    m_previous->setVisible(pages && m_page > 1);
    m_next->setVisible(pages && m_page < m_total);
    m_close->setFocused(m_focus == StorybookFocus::Close);
    m_previous->setFocused(m_focus == StorybookFocus::Previous);
    m_next->setFocused(m_focus == StorybookFocus::Next);
    placeControls();
}

void StorybookViewer::placeControls()
{
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // atStart and atEnd mirror under right-to-left. In an 800-wide page, a 48-wide button sits at
    // x 12 in left-to-right and at 740 in right-to-left.
    const auto atStart = [&](QWidget *w, int y) {
        const QSize s = w->sizeHint();
        w->setGeometry(rtl ? width() - kSide - s.width() : kSide, y, s.width(), s.height());
    };
    const auto atEnd = [&](QWidget *w, int y) {
        const QSize s = w->sizeHint();
        w->setGeometry(rtl ? kSide : width() - kSide - s.width(), y, s.width(), s.height());
    };
    atStart(m_close, kTop);
    m_pageLabel->adjustSize();
    // Centres the 30-pixel pill vertically against the close button's height.
    const int labelY = kTop + (m_close->sizeHint().height() - m_pageLabel->height()) / 2;
    atEnd(m_pageLabel, labelY);
    const int bottom = height() - kBottom - m_previous->sizeHint().height();
    atStart(m_previous, bottom);
    atEnd(m_next, bottom);
    // Raised so that the background, a sibling created earlier, never covers the controls.
    m_close->raise();
    m_pageLabel->raise();
    m_previous->raise();
    m_next->raise();
}

void StorybookViewer::close() { popSelf(); }

bool StorybookViewer::onFocusKey(NavKey key)
{
    const StorybookFocus::Result r = StorybookFocus::next(m_focus, m_page, m_total, key);
    switch (r.action) {
    case StorybookFocus::Action::PassOn: return false;
    case StorybookFocus::Action::Handled:
        // refresh runs only when the focus really moved.
        if (r.index != m_focus) {
            m_focus = r.index;
            refresh();
        }
        return true;
    case StorybookFocus::Action::Close: close(); return true;
    case StorybookFocus::Action::GoTo: goToPage(r.page); return true;
    }
    return false;
}

void StorybookViewer::resizeEvent(QResizeEvent *event)
{
    FocusPage::resizeEvent(event);
    // Control positions are absolute, so they are recomputed on every resize.
    placeControls();
}

void StorybookViewer::changeEvent(QEvent *event)
{
    FocusPage::changeEvent(event);
    // The start and end sides swap with the layout direction, so the controls are placed again.
    if (event->type() == QEvent::LayoutDirectionChange) placeControls();
}
