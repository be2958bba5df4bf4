/*
 * Shows one post as a page with a header, a scrolling text column, a search button and, only when
 * the post has a photo address, a picture box filled in once the photo has downloaded. Keys go
 * through the pure static `next`, which maps the current focus (header back button or search
 * button) and a key to a new focus and an action. `onFocusKey` applies that result and then goes
 * back or opens the global search for the post's title. The photo lives in `m_photo` and
 * `m_photoFailed`, which the picture box reads each time it paints.
 */
#include "presentation/screens/tv/TelegramPostDetailScreen.h"

#include "helpers/Translator.h"
#include "platform/core/DetachedTask.h"
#include "platform/ui/Navigator.h"
#include "presentation/screens/tv/TvPages.h"
#include "presentation/theme/FaIcon.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/CardTallButton.h"
#include "presentation/widgets/IptvAppBar.h"
#include "presentation/widgets/IptvFullBleedBackground.h"
#include "presentation/widgets/NetworkImageLoader.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
// Icon glyph shared by the header and by the picture box's failed-photo state.
constexpr char32_t kNewspaper = 0xf1ea;

// QLabel draws its text in the palette's WindowText role, so this sets the text colour without a
// stylesheet.
void setTextColour(QLabel *label, const QColor &colour)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
}
} // namespace

// The rounded dark box holding the photo fitted inside, or the newspaper icon when it failed.
class TelegramPostDetailScreen::PictureBox final : public QWidget {
public:
    explicit PictureBox(TelegramPostDetailScreen *screen) : QWidget(screen), m_screen(screen)
    {
        setFocusPolicy(Qt::NoFocus);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

protected:
    // There are three states. A loaded photo is drawn whole, clipped to the rounded corners. While
    // the photo is still loading (null, not failed), only the empty dark box is drawn. After a
    // failure, a 64×64 icon is drawn at the centre.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath box;
        box.addRoundedRect(QRectF(rect()), 18, 18);
        p.fillPath(box, MyThemApp::card());
        const QPixmap &photo = m_screen->m_photo;
        if (!photo.isNull()) {
            p.setClipPath(box);
            // The photo is fitted inside the box, not cropped: for example, an 800×600 photo in a
            // 400×400 box becomes 400×300. It is then drawn 50 px down, so it sits centred.
            const QSizeF fitted = QSizeF(photo.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
            p.drawPixmap(QRectF(QRectF(rect()).center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted),
                         photo, QRectF(photo.rect()));
        } else if (m_screen->m_photoFailed) {
            FaIcon::paint(p, QRectF(QRectF(rect()).center() - QPointF(32, 32), QSizeF(64, 64)), kNewspaper, FaIcon::Style::Regular, MyThemApp::whiteAt(0.5));
        }
    }

private:
    TelegramPostDetailScreen *m_screen;
};

// Up always lights the header and Down the search button. Activate keeps the focus, and on the
// header it means Back, elsewhere Search. The Back key always means Back. Any other key keeps the
// focus and is passed on. For example, (false, Activate) gives {false, Search}.
TelegramPostDetailScreen::Result TelegramPostDetailScreen::next(bool appBarFocused, NavKey key)
{
    switch (key) {
    case NavKey::Up: return {true, Action::Handled};
    case NavKey::Down: return {false, Action::Handled};
    case NavKey::Activate: return {appBarFocused, appBarFocused ? Action::Back : Action::Search};
    case NavKey::Back: return {appBarFocused, Action::Back};
    default: return {appBarFocused, Action::PassOn};
    }
}

TelegramPostDetailScreen::TelegramPostDetailScreen(TelegramPost post, QWidget *parent)
    : FocusPage(parent), m_post(std::move(post))
{
    // The page keeps keyboard focus itself. The scroll area and picture box take none, so every
    // key reaches `onFocusKey`.
    setFocusPolicy(Qt::StrongFocus);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_appBar = new IptvAppBar(content);
    m_appBar->setIcon(kNewspaper, FaIcon::Style::Regular);
    m_appBar->setOnBack([this] { back(); });
    column->addWidget(m_appBar);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(24, 16, 24, 24);
    body->setSpacing(24);

    m_scroll = new QScrollArea(content);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    // With horizontal scrolling off and the inner widget resizable, the text column is held to the
    // view's width, so the long labels wrap instead of overflowing.
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    auto *texts = new QWidget;
    auto *textColumn = new QVBoxLayout(texts);
    textColumn->setContentsMargins(0, 0, 0, 0);
    textColumn->setSpacing(14);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(16);
    m_title = new QLabel(m_post.title, texts);
    // The post's strings are shown as plain text, so any markup in them appears literally.
    m_title->setTextFormat(Qt::PlainText);
    m_title->setWordWrap(true);
    m_title->setFont(MyThemApp::font(26, QFont::Bold));
    setTextColour(m_title, Qt::white);
    titleRow->addWidget(m_title, 1);
    m_search = new CardTallButton(texts);
    m_search->setCompact(true);
    m_search->setFaceHeight(56);
    m_search->setFontSize(16);
    m_search->setOnTap([this] { openSearch(); });
    titleRow->addWidget(m_search, 0, Qt::AlignTop);
    textColumn->addLayout(titleRow);
    m_type = new QLabel(m_post.type.value_or(QString()), texts);
    m_type->setTextFormat(Qt::PlainText);
    m_type->setFont(MyThemApp::font(15, QFont::Bold));
    m_type->setStyleSheet(QStringLiteral("QLabel { color: white; background: %1; border-radius: 13px; padding: 4px 14px; }")
                              .arg(MyThemApp::primary().name()));
    // A post with no type, or an empty one, shows no pill.
    m_type->setVisible(!m_post.type.value_or(QString()).isEmpty());
    textColumn->addWidget(m_type, 0, Qt::AlignLeading);
    m_text = new QLabel(m_post.text, texts);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_text->setFont(MyThemApp::font(18));
    setTextColour(m_text, MyThemApp::whiteAt(0.75));
    m_text->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    textColumn->addWidget(m_text);
    textColumn->addStretch(1);
    m_scroll->setWidget(texts);
    body->addWidget(m_scroll, 1);

    const QString photo = m_post.photo.value_or(QString());
    // The picture box only exists for posts with a photo address. It takes the same stretch as the
    // text, so each gets half the row. It is created before the load starts, so `loadPhoto` finds
    // it set.
    if (!photo.isEmpty()) {
        m_pictureBox = new PictureBox(this);
        body->addWidget(m_pictureBox, 1);
        DetachedTask::start(loadPhoto(photo));
    }
    column->addLayout(body, 1);

    auto *background = new IptvFullBleedBackground(content, true, this);
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(background);
    retranslate();
    // The focus starts on the search button, with the header unlit.
    setAppBarFocused(false);
}

void TelegramPostDetailScreen::retranslate()
{
    m_appBar->setTitle(i18n::tr(QStringLiteral("post_details")));
    m_search->setLabel(i18n::tr(QStringLiteral("search")));
}

QCoro::Task<> TelegramPostDetailScreen::loadPhoto(QString url)
{
    // The download may outlast the screen; the guard stops the coroutine from touching members
    // after the page is destroyed.
    QPointer<TelegramPostDetailScreen> self(this);
    const QPixmap picture = co_await NetworkImageLoader::instance().load(QUrl(url), this);
    if (!self) co_return;
    m_photo = picture;
    // A null result marks the photo as failed, so the box switches from empty to the icon.
    m_photoFailed = picture.isNull();
    if (m_pictureBox) m_pictureBox->update();
}

void TelegramPostDetailScreen::setAppBarFocused(bool focused)
{
    m_appBarFocused = focused;
    // Exactly one of the two controls is highlighted at a time.
    m_appBar->setFocusedIndex(focused ? std::optional<int>(0) : std::nullopt);
    m_search->setFocused(!focused);
}

bool TelegramPostDetailScreen::onFocusKey(NavKey key)
{
    const Result r = next(m_appBarFocused, key);
    // Returning false lets the caller handle keys this screen does not use.
    if (r.action == Action::PassOn) return false;
    setAppBarFocused(r.appBarFocused);
    if (r.action == Action::Back) back();
    else if (r.action == Action::Search) openSearch();
    return true;
}

void TelegramPostDetailScreen::openSearch()
{
    // Nothing happens when no Navigator is found for this page.
    if (Navigator *nav = Navigator::of(this)) {
        DetachedTask::start(nav->push(TvPages::globalSearch(m_post.title)));
    }
}

void TelegramPostDetailScreen::back()
{
    popSelf();
}
