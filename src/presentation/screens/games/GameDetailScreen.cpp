/*
 * One game's page: the app bar, a round picture badge, the name, the description and a play
 * button, in a scroll area over the kid background. refreshCircle paints the badge into a pixmap,
 * first with a puzzle icon and again once loadPicture delivers the game's picture. The focus is
 * one flag, m_backFocused, which Up and Down move between the play button and the header's back
 * button; OK acts on whichever one has it. Playing replaces this page on the navigator with the
 * page gameFor picks from the game's key.
 */
#include "presentation/screens/games/GameDetailScreen.h"

#include "helpers/LocalizedText.h"
#include "helpers/Translator.h"
#include "platform/core/DetachedTask.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Navigator.h"
#include "presentation/screens/games/GameIcons.h"
#include "presentation/screens/games/LettersMatchScreen.h"
#include "presentation/screens/games/MemoryMatchScreen.h"
#include "presentation/theme/FaIcon.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/CardTallButton.h"
#include "presentation/widgets/KeylessScrollArea.h"
#include "presentation/widgets/KidAuthBackground.h"
#include "presentation/widgets/KidScreenAppBar.h"
#include "presentation/widgets/NetworkImageLoader.h"
#include "presentation/widgets/PlainLabel.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {
constexpr int kCircle = 150;
constexpr int kBorder = 5;
constexpr int kIconSize = 54;

void makeTransparent(QWidget *w)
{
    w->setAutoFillBackground(false);
    w->setAttribute(Qt::WA_TranslucentBackground);
    w->setFocusPolicy(Qt::NoFocus);
}
} // namespace

GameDetailScreen::GameDetailScreen(KidGame game, QWidget *parent) : FocusPage(parent), m_game(std::move(game))
{
    setFocusPolicy(Qt::StrongFocus);
    auto *content = new QWidget;
    makeTransparent(content);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_appBar = new KidScreenAppBar(content);
    m_appBar->setIcon(GameIcons::kPuzzle);
    m_appBar->setOnBack([this] { goBack(); });
    column->addWidget(m_appBar);

    auto *area = new KeylessScrollArea(content);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setFocusPolicy(Qt::NoFocus);
    area->viewport()->setAutoFillBackground(false);
    area->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    auto *inner = new QWidget;
    makeTransparent(inner);
    auto *stack = new QVBoxLayout(inner);
    stack->setContentsMargins(32, 16, 32, 16);
    stack->setSpacing(0);
    stack->addStretch(1);
    m_circle = new QLabel(inner);
    // The circle is drawn 12 px in from each edge, leaving 12 px around the 150 px circle for the
    // drop shadow's blur.
    m_circle->setFixedSize(kCircle + 24, kCircle + 24);
    m_circle->setAlignment(Qt::AlignCenter);
    auto *shadow = new QGraphicsDropShadowEffect(m_circle);
    shadow->setBlurRadius(12);
    shadow->setOffset(0, 4);
    shadow->setColor(QColor::fromRgba(MyThemApp::kGameIconShadow));
    m_circle->setGraphicsEffect(shadow);
    stack->addWidget(m_circle, 0, Qt::AlignHCenter);
    // The label's 12 px margin under the circle already counts, so the visible gap to the name is
    // 20.
    stack->addSpacing(20 - 12);
    m_name = plainLabel(QString(), MyThemApp::font(24, QFont::Bold), MyThemApp::secondary(), inner);
    stack->addWidget(m_name);
    stack->addSpacing(12);
    QColor faded = MyThemApp::secondary();
    faded.setAlphaF(0.75);
    m_description = plainLabel(QString(), MyThemApp::font(15), faded, inner);
    stack->addWidget(m_description);
    stack->addSpacing(32);
    m_play = new CardTallButton(inner);
    m_play->setButtonWidth(260);
    m_play->setFaceHeight(56);
    m_play->setFontSize(16);
    m_play->setOnTap([this] { play(); });
    stack->addWidget(m_play);
    stack->addStretch(1);
    area->setWidget(inner);
    inner->setAutoFillBackground(false);
    column->addWidget(area, 1);

    auto *background = new KidAuthBackground(content, this);
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(background);

    // Sets the initial state: the texts, the focus on the play button, and the badge with its icon
    // before any picture.
    retranslate();
    refreshFocus();
    refreshCircle();
    // Only a URL the loader accepts starts a download; otherwise the icon stays.
    if (m_game.iconUrl && NetworkImageLoader::isLoadable(QUrl(*m_game.iconUrl)))
        DetachedTask::start(loadPicture(this, QUrl(*m_game.iconUrl)));
}

QString GameDetailScreen::nameText() const { return m_name->text(); }

QCoro::Task<> GameDetailScreen::loadPicture(QPointer<GameDetailScreen> self, QUrl url)
{
    // The page may be closed while the load is pending, so self is a QPointer that is checked
    // after the await.
    const QPixmap picture = co_await NetworkImageLoader::instance().load(url, self.data());
    // A failed or empty load keeps the icon badge.
    if (!self || picture.isNull()) co_return;
    self->m_picture = picture;
    self->refreshCircle();
}

void GameDetailScreen::refreshCircle()
{
    const qreal ratio = devicePixelRatioF();
    // The pixmap is in device pixels, so at a ratio of 2 it is 348 px square while painting still
    // uses 174 logical units.
    QPixmap pm(QSize(kCircle + 24, kCircle + 24) * ratio);
    pm.setDevicePixelRatio(ratio);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF circle(12, 12, kCircle, kCircle);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(circle);
    // The picture area is inset by the border: 150 minus 2 × 5 gives a 140 px circle.
    const QRectF inside = circle.adjusted(kBorder, kBorder, -kBorder, -kBorder);
    if (!m_picture.isNull()) {
        QPainterPath clip;
        clip.addEllipse(inside);
        p.setClipPath(clip);
        // The picture is fitted with its aspect ratio kept and then clipped to the circle: a 300 ×
        // 200 picture becomes about 140 × 93, centred.
        const QSizeF fitted = QSizeF(m_picture.size()).scaled(inside.size(), Qt::KeepAspectRatio);
        p.drawPixmap(QRectF(inside.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted), m_picture,
                     QRectF(m_picture.rect()));
        p.setClipping(false);
    } else {
        const QRectF icon(circle.center() - QPointF(kIconSize / 2.0, kIconSize / 2.0), QSizeF(kIconSize, kIconSize));
        FaIcon::paint(p, icon, GameIcons::kPuzzle, FaIcon::Style::Solid, MyThemApp::primary());
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(MyThemApp::primary(), kBorder));
    // A pen is stroked centred on its path, so insetting by half its width keeps the whole 5 px
    // ring inside the white circle.
    p.drawEllipse(circle.adjusted(kBorder / 2.0, kBorder / 2.0, -kBorder / 2.0, -kBorder / 2.0));
    p.end();
    m_circle->setPixmap(pm);
}

void GameDetailScreen::retranslate()
{
    const QString name = localizedText(m_game.nameAr, m_game.nameEn);
    // The title and the name label share the same localized game name.
    m_appBar->setTitle(name);
    m_name->setText(name);
    m_description->setText(localizedText(m_game.descriptionAr, m_game.descriptionEn));
    m_play->setLabel(i18n::tr(QStringLiteral("lets_play")));
}

void GameDetailScreen::refreshFocus()
{
    m_appBar->setBackFocused(m_backFocused);
    m_play->setFocused(!m_backFocused);
}

Page *GameDetailScreen::gameFor(const KidGame &game)
{
    // A memory game without match pictures, and any unknown key, gives no page, so play does
    // nothing.
    if (game.key == QLatin1String("memory_match") && !game.matchImageUrls.isEmpty()) return new MemoryMatchScreen(game);
    if (game.key == QLatin1String("letters_match")) return new LettersMatchScreen(game);
    return nullptr;
}

void GameDetailScreen::play()
{
    Navigator *nav = Navigator::of(this);
    if (!nav) return;
    // Replace, not push: leaving the game returns past this page to the list.
    if (Page *page = gameFor(m_game)) nav->replace(page);
}

void GameDetailScreen::goBack() { popSelf(); }

bool GameDetailScreen::onFocusKey(NavKey key)
{
    // Back leaves from either focus.
    if (key == NavKey::Back) {
        goBack();
        return true;
    }
    if (!m_backFocused) {
        if (key == NavKey::Up) {
            m_backFocused = true;
        } else if (key == NavKey::Activate) {
            play();
            return true;
        } else {
            // Other keys are not taken and travel on.
            return false;
        }
    } else {
        if (key == NavKey::Down) {
            m_backFocused = false;
        } else if (key == NavKey::Activate) {
            goBack();
            return true;
        } else {
            return false;
        }
    }
    // Reached only after Up or Down moved the focus.
    refreshFocus();
    return true;
}
