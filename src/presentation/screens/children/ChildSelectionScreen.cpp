#include "presentation/screens/children/ChildSelectionScreen.h"

#include "helpers/Translator.h"
#include "logic/HolderRegistry.h"
#include "logic/blocs/FamilyMemberEntryBloc.h"
#include "logic/blocs/FamilyMembersBloc.h"
#include "logic/cubits/SelectedChildCubit.h"
#include "logic/cubits/SettingsCubit.h"
#include "platform/core/DetachedTask.h"
#include "platform/core/SoundPlayer.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Navigator.h"
#include "platform/ui/Toasts.h"
#include "presentation/Routes.h"
#include "presentation/screens/children/ChildAvatar.h"
#include "presentation/screens/children/ChildSelectionFocus.h"
#include "presentation/theme/FaIcon.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/ArcSpinner.h"
#include "presentation/widgets/CardTallButton.h"
#include "presentation/widgets/KidAuthBackground.h"
#include "presentation/widgets/LogOutDialog.h"
#include "presentation/widgets/NetworkImageLoader.h"
#include "presentation/widgets/PinKeypad.h"
#include "repository/locale/LocaleApi.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr QRgb kRefusalRed = 0xFFFF5252;

QLabel *makeLabel(const QFont &font, QRgb colour, QWidget *parent)
{
    auto *label = new QLabel(parent);
    // Names and messages come from the backend: never read as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setFocusPolicy(Qt::NoFocus);
    label->setFont(font);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, QColor::fromRgba(colour));
    label->setPalette(p);
    return label;
}

QLabel *makeLabel(int pixelSize, QFont::Weight weight, QRgb colour, QWidget *parent)
{
    QFont font(MyThemApp::tajawalFamily());
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return makeLabel(font, colour, parent);
}

void makeTransparent(QWidget *w)
{
    w->setAutoFillBackground(false);
    w->setAttribute(Qt::WA_TranslucentBackground);
    w->setFocusPolicy(Qt::NoFocus);
}

template <class T>
const T *stateAs(const std::shared_ptr<const FamilyMembersState> &s)
{
    return s ? std::get_if<T>(s.get()) : nullptr;
}
} // namespace

// The small round avatar above the PIN prompt: the child's picture, or the child icon.
class ChildSelectionScreen::PromptAvatar final : public QWidget {
public:
    PromptAvatar(const std::optional<QString> &address, QWidget *parent) : QWidget(parent)
    {
        makeTransparent(this);
        setFixedSize(kPromptAvatar, kPromptAvatar);
        if (!address || address->isEmpty()) return;
        const QUrl url(*address);
        m_picture = NetworkImageLoader::instance().cached(url);
        if (m_picture.isNull() && NetworkImageLoader::isLoadable(url)) DetachedTask::start(fetch(this, url));
    }

    bool showsPicture() const { return !m_picture.isNull(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF circle(0, 0, kPromptAvatar, kPromptAvatar);
        const int border = 3;
        const QRectF inner = circle.adjusted(border, border, -border, -border);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(circle);
        if (!m_picture.isNull()) {
            QPainterPath clip;
            clip.addEllipse(inner);
            p.setClipPath(clip);
            const QSizeF fitted = QSizeF(m_picture.size()).scaled(inner.size(), Qt::KeepAspectRatioByExpanding);
            p.drawPixmap(QRectF(inner.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted),
                         m_picture, QRectF(m_picture.rect()));
            p.setClipping(false);
        } else {
            const qreal icon = 30;
            FaIcon::paint(p, QRectF(circle.center() - QPointF(icon / 2, icon / 2), QSizeF(icon, icon)),
                          ChildAvatar::kChildIcon, FaIcon::Style::Solid, MyThemApp::primary());
        }
        p.setPen(QPen(MyThemApp::primary(), border));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(circle.adjusted(border / 2.0, border / 2.0, -border / 2.0, -border / 2.0));
    }

private:
    static QCoro::Task<> fetch(QPointer<QWidget> self, QUrl url)
    {
        const QPixmap pixmap = co_await NetworkImageLoader::instance().load(url);
        if (!self) co_return;
        static_cast<PromptAvatar *>(self.data())->m_picture = pixmap;
        self->update();
    }

    QPixmap m_picture;
};

// The children's tiles in centred lines that wrap, first tile at the start side of the line.
// The tiles' boxes hold room for the focus glow; the gaps are measured between the drawn columns.
class ChildSelectionScreen::TileWrap final : public QWidget {
public:
    explicit TileWrap(QWidget *parent) : QWidget(parent)
    {
        makeTransparent(this);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    void setTiles(const QList<ChildAvatar *> &tiles)
    {
        m_tiles = tiles;
        for (ChildAvatar *t : tiles) t->setParent(this);
        updateGeometry();
        place();
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return arrange(width, nullptr); }
    QSize sizeHint() const override
    {
        if (m_tiles.isEmpty()) return {0, 0};
        const QSize box = m_tiles.first()->size();
        // As wide as four tiles in one line when there is room; narrower windows wrap.
        const int perLine = std::min<int>(4, int(m_tiles.size()));
        const int width = perLine * box.width() + (perLine - 1) * gaps().width();
        return {width, heightForWidth(width)};
    }
    QSize minimumSizeHint() const override { return m_tiles.isEmpty() ? QSize() : m_tiles.first()->size(); }

protected:
    void resizeEvent(QResizeEvent *) override { place(); }
    void changeEvent(QEvent *event) override
    {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::LayoutDirectionChange) place();
    }

private:
    // Horizontal and vertical gaps between the boxes that leave kTileSpacing between the columns.
    QSize gaps() const
    {
        if (m_tiles.isEmpty()) return {};
        const ChildAvatar *t = m_tiles.first();
        const QRect column = t->columnRect();
        return {std::max(0, kTileSpacing - (t->width() - column.width())), std::max(0, kTileSpacing - column.y())};
    }

    // Lays the tiles out for `width`; returns the height used. Places them when `out` is given.
    int arrange(int width, QList<QRect> *out) const
    {
        if (m_tiles.isEmpty()) return 0;
        const QSize gap = gaps();
        int y = 0;
        int i = 0;
        const int count = int(m_tiles.size());
        while (i < count) {
            int lineWidth = 0;
            int lineHeight = 0;
            int end = i;
            while (end < count) {
                const int w = m_tiles[end]->width();
                const int next = lineWidth == 0 ? w : lineWidth + gap.width() + w;
                if (end > i && next > width) break;
                lineWidth = next;
                lineHeight = std::max(lineHeight, m_tiles[end]->height());
                ++end;
            }
            if (out) {
                int x = (width - lineWidth) / 2;
                for (int k = i; k < end; ++k) {
                    const QSize s = m_tiles[k]->size();
                    QRect r(x, y, s.width(), s.height());
                    // Reading order runs from the right under right-to-left.
                    if (layoutDirection() == Qt::RightToLeft) r.moveLeft(width - r.right() - 1);
                    out->append(r);
                    x += s.width() + gap.width();
                }
            }
            y += lineHeight;
            i = end;
            if (i < count) y += gap.height();
        }
        return y;
    }

    void place()
    {
        QList<QRect> rects;
        arrange(width(), &rects);
        for (int k = 0; k < rects.size(); ++k) m_tiles[k]->setGeometry(rects[k]);
    }

    QList<ChildAvatar *> m_tiles;
};

ChildSelectionScreen::ChildSelectionScreen(QWidget *parent) : Page(parent), m_sound(SoundPlayer::create())
{
    m_members = holder<FamilyMembersBloc>();
    m_entry = holder<FamilyMemberEntryBloc>();

    auto *content = new QWidget;
    makeTransparent(content);
    m_body = new QStackedLayout(content);
    m_background = new KidAuthBackground(content, this);

    m_spinner = new ArcSpinner({MyThemApp::progress(), 4, 36, 1100}, content);
    m_body->addWidget(m_spinner);

    m_statusBox = new QWidget(content);
    makeTransparent(m_statusBox);
    auto *statusLayout = new QVBoxLayout(m_statusBox);
    statusLayout->setContentsMargins(48, 24, 48, 24);
    m_status = makeLabel(16, QFont::Bold, MyThemApp::kSecondary, m_statusBox);
    // Full width, so a long text wraps instead of being cut.
    statusLayout->addWidget(m_status);
    m_body->addWidget(m_statusBox);

    m_gridArea = new QScrollArea(content);
    m_gridArea->setFrameShape(QFrame::NoFrame);
    m_gridArea->setWidgetResizable(true);
    // The remote scrolls by moving the focus and the wheel still works; no bar is drawn.
    m_gridArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_gridArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_gridArea->setFocusPolicy(Qt::NoFocus);
    m_gridArea->viewport()->setAutoFillBackground(false);
    m_gridArea->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    auto *gridContent = new QWidget;
    makeTransparent(gridContent);
    auto *gridColumn = new QVBoxLayout(gridContent);
    gridColumn->setContentsMargins(24, 24, 24, 72);
    gridColumn->setSpacing(kTileSpacing);
    gridColumn->addStretch(1);
    QFont headingFont = MyThemApp::textStyle(MyThemApp::TextSlot::titleLarge);
    headingFont.setWeight(QFont::ExtraBold);
    m_heading = makeLabel(headingFont, MyThemApp::kSecondary, gridContent);
    gridColumn->addWidget(m_heading);
    m_wrap = new TileWrap(gridContent);
    gridColumn->addWidget(m_wrap);
    gridColumn->addStretch(1);
    m_gridArea->setWidget(gridContent);
    // Taking the content turns its background filling on; the page's background shows through.
    gridContent->setAutoFillBackground(false);
    m_body->addWidget(m_gridArea);

    m_promptArea = new QWidget(content);
    makeTransparent(m_promptArea);
    auto *promptCentre = new QVBoxLayout(m_promptArea);
    promptCentre->setContentsMargins(24, 24, 24, 24);
    m_body->addWidget(m_promptArea);

    m_logOut = new CardTallButton(this);
    m_logOut->setCompact(true);
    m_logOut->setFaceHeight(kButtonHeight);
    m_logOut->setFontSize(kButtonFontSize);
    m_logOut->setIcon(kSignOutIcon);
    m_logOut->setOnTap([this] { confirmLogOut(); });

    m_back = new CardTallButton(this);
    m_back->setCompact(true);
    m_back->setFaceHeight(kButtonHeight);
    m_back->setFontSize(kButtonFontSize);
    m_back->setIcon(kArrowLeftIcon);
    m_back->setOnTap([this] { closePinPrompt(); });
    m_back->hide();

    if (m_members) m_members->listen(this, [this](const FamilyMembersState &) { onMembersState(); });
    if (m_entry) m_entry->listen(this, [this](const FamilyMemberEntryState &) { onEntryState(); });

    refreshTexts();
    rebuild();
    // The page asks for the list once, when it is made.
    if (m_members) m_members->add(LoadFamilyMembers{});
}

ChildSelectionScreen::~ChildSelectionScreen() = default;

QString ChildSelectionScreen::displayMessage(const QString &text)
{
    if (text == QLatin1String("invalid_credentials") || text == QLatin1String("network_error"))
        return i18n::tr(text);
    return text;
}

QString ChildSelectionScreen::statusString() const
{
    if (m_statusKey == QLatin1String("no_children_yet")) return i18n::tr(m_statusKey);
    return displayMessage(m_statusKey);
}

void ChildSelectionScreen::onMembersState()
{
    const auto state = m_members->state();
    if (const auto *ok = stateAs<FamilyMembersSuccess>(state)) {
        m_children = ok->members;
        m_loaded = true;
        // The log-out position (equal to the count) stays; anything past it starts over.
        if (m_focusIndex > int(m_children.size())) m_focusIndex = 0;
        buildGrid(m_children);
    }
    rebuild();
}

void ChildSelectionScreen::onEntryState()
{
    const auto state = m_entry->state();
    if (const auto *entered = std::get_if<FamilyMemberEntered>(state.get())) {
        // The profile the backend returned, not the list's record.
        const FamilyMember member = entered->member;
        if (auto *selected = holder<SelectedChildCubit>()) selected->select(member);
        if (member.uiLanguage && !member.uiLanguage->isEmpty())
            if (auto *settings = holder<SettingsCubit>()) settings->changeLanguage(*member.uiLanguage);
        QPointer<ChildSelectionScreen> self(this);
        m_entry->add(ResetFamilyMemberEntry{});
        if (!self) return;
        dropPrompt();
        if (Navigator *nav = Navigator::of(this)) nav->replaceAllNamed(QString::fromLatin1(Routes::welcome));
        return;
    }
    if (const auto *failed = std::get_if<FamilyMemberEntryFailed>(state.get())) {
        if (!m_promptChild) {
            showWarningToast(this, i18n::tr(QStringLiteral("select_child")), displayMessage(failed->message));
            m_entry->add(ResetFamilyMemberEntry{});
            return;
        }
    }
    // With a prompt open, the prompt shows the refusal and the keypad plays its feedback.
    refreshPrompt();
}

void ChildSelectionScreen::moveFocus(int index)
{
    if (index == m_focusIndex) return;
    m_focusIndex = index;
    refreshFocus();
    playNavSound();
}

void ChildSelectionScreen::playNavSound()
{
    if (m_sound) m_sound->play(kNavSound);
}

void ChildSelectionScreen::tapChild(const FamilyMember &child)
{
    if (child.blockedMessage) {
        showWarningToast(this, child.name, *child.blockedMessage);
        return;
    }
    if (child.hasPin) {
        openPinPrompt(child);
        return;
    }
    if (m_entry) m_entry->add(EnterFamilyMember{child.id, std::nullopt});
}

void ChildSelectionScreen::confirmLogOut()
{
    if (m_askingLogOut) return;
    m_askingLogOut = true;
    DetachedTask::start(askLogOut(this));
}

QCoro::Task<> ChildSelectionScreen::askLogOut(QPointer<ChildSelectionScreen> self)
{
    const bool yes = co_await LogOutDialog::ask(self);
    if (!self) co_return;
    self->m_askingLogOut = false;
    if (!yes) co_return;
    // The whole device session goes, as with signing out, so a later pairing cannot go on with
    // this account's IPTV user; the device identifier, languages and favourites stay.
    LocaleApi::clearDeviceSession();
    if (auto *selected = holder<SelectedChildCubit>()) selected->clear();
    if (!self) co_return;
    if (Navigator *nav = Navigator::of(self)) nav->replaceAllNamed(QString::fromLatin1(Routes::parentLogin));
}

void ChildSelectionScreen::openPinPrompt(const FamilyMember &child)
{
    dropPrompt();
    m_promptChild = child.id;

    auto *prompt = new QWidget(m_promptArea);
    makeTransparent(prompt);
    prompt->setMaximumWidth(kPromptMaxWidth);
    auto *column = new QVBoxLayout(prompt);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_promptAvatar = new PromptAvatar(child.avatarUrl, prompt);
    column->addWidget(m_promptAvatar, 0, Qt::AlignHCenter);
    m_promptTitle = makeLabel(15, QFont::Bold, MyThemApp::kSecondary, prompt);
    column->addWidget(m_promptTitle);
    m_promptMessage = makeLabel(13, QFont::DemiBold, kRefusalRed, prompt);
    column->addWidget(m_promptMessage);

    const qint64 id = child.id;
    const bool failed = m_entry && std::holds_alternative<FamilyMemberEntryFailed>(*m_entry->state());
    auto *keypad = new PinKeypad(
        [this, id](const QString &digits) {
            if (m_entry) m_entry->add(EnterFamilyMember{id, digits});
        },
        [this] { closePinPrompt(); },
        [this](bool exit) {
            m_backLit = exit;
            refreshFocus();
        },
        failed, 4, prompt);
    m_keypad = keypad;
    column->addWidget(keypad, 0, Qt::AlignHCenter);

    auto *centre = static_cast<QVBoxLayout *>(m_promptArea->layout());
    centre->addStretch(1);
    centre->addWidget(prompt, 0, Qt::AlignHCenter);
    centre->addStretch(1);
    m_prompt = prompt;

    // Every key goes to the keypad while the prompt is open, also after a click on the page.
    setFocusProxy(keypad);
    // Also fills the prompt's message.
    refreshTexts();
    rebuild();
    keypad->setFocus();
}

void ChildSelectionScreen::closePinPrompt()
{
    if (!m_promptChild) return;
    dropPrompt();
    // A refusal belongs to the prompt it came from: the next child's prompt starts clean.
    if (m_entry) m_entry->add(ResetFamilyMemberEntry{});
}

void ChildSelectionScreen::dropPrompt()
{
    const bool wasOpen = m_promptChild.has_value();
    m_promptChild.reset();
    m_backLit = false;
    setFocusProxy(nullptr);
    if (m_prompt) {
        // The keypad may be inside its own key handler: it goes once that has returned.
        m_prompt->hide();
        m_prompt->deleteLater();
    }
    m_prompt = nullptr;
    m_keypad = nullptr;
    m_promptAvatar = nullptr;
    m_promptTitle = nullptr;
    m_promptMessage = nullptr;
    if (auto *centre = m_promptArea->layout())
        while (QLayoutItem *item = centre->takeAt(0)) delete item;
    rebuild();
    if (wasOpen) setFocus(Qt::OtherFocusReason);
}

void ChildSelectionScreen::buildGrid(const QList<FamilyMember> &list)
{
    qDeleteAll(m_avatars);
    m_avatars.clear();
    for (const FamilyMember &child : list) {
        const qint64 id = child.id;
        // A tap enters or prompts without a sound and without moving the remote's focus.
        auto *tile = new ChildAvatar(child, [this, id] {
            if (const FamilyMember *c = childById(id)) tapChild(*c);
        });
        m_avatars.append(tile);
    }
    m_wrap->setTiles(m_avatars);
    for (ChildAvatar *tile : m_avatars) tile->show();
    refreshFocus();
}

const FamilyMember *ChildSelectionScreen::childById(qint64 id) const
{
    for (const FamilyMember &c : m_children)
        if (c.id == id) return &c;
    return nullptr;
}

void ChildSelectionScreen::rebuild()
{
    const auto state = m_members ? m_members->state() : nullptr;
    if (const auto *ok = stateAs<FamilyMembersSuccess>(state)) {
        if (ok->members.isEmpty()) {
            m_statusKey = QStringLiteral("no_children_yet");
            m_body->setCurrentWidget(m_statusBox);
        } else if (m_promptChild && childById(*m_promptChild)) {
            m_body->setCurrentWidget(m_promptArea);
        } else {
            m_body->setCurrentWidget(m_gridArea);
        }
    } else if (const auto *failed = stateAs<FamilyMembersFailed>(state)) {
        m_statusKey = failed->message.isEmpty() ? QStringLiteral("invalid_credentials") : failed->message;
        m_body->setCurrentWidget(m_statusBox);
    } else {
        m_body->setCurrentWidget(m_spinner);
    }
    m_status->setText(statusString());
    m_logOut->setVisible(!m_promptChild);
    m_back->setVisible(m_promptChild.has_value());
    refreshFocus();
    placeCornerButtons();
}

void ChildSelectionScreen::refreshPrompt()
{
    if (!m_prompt) return;
    const auto state = m_entry ? m_entry->state() : nullptr;
    const auto *failed = state ? std::get_if<FamilyMemberEntryFailed>(state.get()) : nullptr;
    m_promptMessage->setText(failed ? displayMessage(failed->message) : QString());
    m_promptMessage->setVisible(failed != nullptr);
    if (m_keypad) m_keypad->setError(failed != nullptr);
}

void ChildSelectionScreen::refreshFocus()
{
    for (int i = 0; i < m_avatars.size(); ++i) m_avatars[i]->setFocused(i == m_focusIndex);
    m_logOut->setFocused(m_loaded && m_focusIndex == int(m_children.size()));
    m_back->setFocused(m_backLit);
    if (m_focusIndex >= 0 && m_focusIndex < m_avatars.size() && m_gridArea->isVisible())
        m_gridArea->ensureWidgetVisible(m_avatars[m_focusIndex], 0, 24);
}

void ChildSelectionScreen::refreshTexts()
{
    m_heading->setText(i18n::tr(QStringLiteral("who_is_watching")));
    m_status->setText(statusString());
    if (m_promptTitle && m_promptChild) {
        const FamilyMember *child = childById(*m_promptChild);
        m_promptTitle->setText(
            i18n::tr(QStringLiteral("enter_pin_for"), {{QStringLiteral("name"), child ? child->name : QString()}}));
    }
    if (m_prompt) refreshPrompt();
    // The arrow points back towards the start side.
    m_back->setIcon(layoutDirection() == Qt::RightToLeft ? kArrowRightIcon : kArrowLeftIcon);
    placeCornerButtons();
}

void ChildSelectionScreen::retranslate() { refreshTexts(); }

QString ChildSelectionScreen::bodyName() const
{
    QWidget *current = m_body->currentWidget();
    if (current == m_spinner) return QStringLiteral("spinner");
    if (current == m_gridArea) return QStringLiteral("grid");
    if (current == m_promptArea) return QStringLiteral("prompt");
    return m_statusKey == QLatin1String("no_children_yet") ? QStringLiteral("empty") : QStringLiteral("failed");
}

QString ChildSelectionScreen::headingText() const { return m_heading->text(); }
QString ChildSelectionScreen::statusText() const { return m_status->text(); }
QString ChildSelectionScreen::promptTitleText() const { return m_promptTitle ? m_promptTitle->text() : QString(); }
QString ChildSelectionScreen::promptMessageText() const
{
    return m_promptMessage && !m_promptMessage->isHidden() ? m_promptMessage->text() : QString();
}

void ChildSelectionScreen::keyPressEvent(QKeyEvent *event)
{
    // While a prompt is open every key belongs to the keypad.
    if (m_promptChild) {
        event->ignore();
        return;
    }
    const int count = int(m_children.size());
    const ChildSelectionFocus::Result r =
        ChildSelectionFocus::next(m_focusIndex, count, Keys::normalize(event, layoutDirection()));
    switch (r.action) {
    case ChildSelectionFocus::Action::PassOn: event->ignore(); return;
    case ChildSelectionFocus::Action::Handled:
        event->accept();
        moveFocus(r.index);
        return;
    case ChildSelectionFocus::Action::Activate:
        event->accept();
        playNavSound();
        if (m_focusIndex >= count) confirmLogOut();
        else tapChild(m_children[m_focusIndex]);
        return;
    }
}

void ChildSelectionScreen::resizeEvent(QResizeEvent *event)
{
    Page::resizeEvent(event);
    m_background->setGeometry(rect());
    placeCornerButtons();
}

void ChildSelectionScreen::changeEvent(QEvent *event)
{
    Page::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange) refreshTexts();
}

void ChildSelectionScreen::placeCornerButtons()
{
    // Both corner buttons sit at the right in either language.
    const QSize logOut = m_logOut->sizeHint();
    m_logOut->setGeometry(width() - kCornerMargin - logOut.width(), height() - kCornerMargin - logOut.height(),
                          logOut.width(), logOut.height());
    const QSize back = m_back->sizeHint();
    m_back->setGeometry(width() - kCornerMargin - back.width(), kCornerMargin, back.width(), back.height());
    m_logOut->raise();
    m_back->raise();
}
