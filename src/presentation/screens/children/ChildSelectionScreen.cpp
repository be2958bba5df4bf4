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
#include "presentation/widgets/Toasts.h"
#include "presentation/Routes.h"
#include "presentation/screens/children/ChildAvatar.h"
#include "presentation/screens/children/ChildPinPrompt.h"
#include "presentation/screens/children/ChildSelectionFocus.h"
#include "presentation/theme/FaIcon.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/ArcSpinner.h"
#include "presentation/widgets/CardTallButton.h"
#include "presentation/widgets/KidAuthBackground.h"
#include "presentation/widgets/LogOutDialog.h"
#include "presentation/widgets/NetworkImageLoader.h"
#include "presentation/widgets/PinKeypad.h"
#include "presentation/widgets/PlainLabel.h"
#include "presentation/widgets/TileFlowLayout.h"
#include "repository/locale/LocaleApi.h"
#include "platform/ui/WindowFocus.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace {

void makeTransparent(QWidget *w)
{
    w->setAutoFillBackground(false);
    w->setAttribute(Qt::WA_TranslucentBackground);
    w->setFocusPolicy(Qt::NoFocus);
}
} // namespace

ChildSelectionScreen::ChildSelectionScreen(QWidget *parent) : FocusPage(parent), m_sound(SoundPlayer::create())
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
    m_status = plainLabel(QString(), MyThemApp::font(16, QFont::Bold), MyThemApp::secondary(), m_statusBox);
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
    m_heading = plainLabel(QString(), headingFont, MyThemApp::secondary(), gridContent);
    gridColumn->addWidget(m_heading);
    auto *tileRow = new QWidget(gridContent);
    makeTransparent(tileRow);
    m_tiles = new TileFlowLayout(tileRow);
    gridColumn->addWidget(tileRow);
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

    if (m_members) m_members->listen(this, [this](const FamilyMembersState &s) { onMembersState(s); });
    if (m_entry) m_entry->listen(this, [this](const FamilyMemberEntryState &s) { onEntryState(s); });

    if (m_members) onMembersState(*m_members->state());
    // A refusal still standing from before shows in the next prompt's keypad.
    if (m_entry)
        if (const auto *failed = std::get_if<FamilyMemberEntryFailed>(m_entry->state().get())) m_refusal = failed->message;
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

void ChildSelectionScreen::onMembersState(const FamilyMembersState &state)
{
    m_membersFailure.reset();
    m_listShown = std::holds_alternative<FamilyMembersSuccess>(state);
    if (const auto *ok = std::get_if<FamilyMembersSuccess>(&state)) {
        m_children = ok->members;
        m_loaded = true;
        // The log-out position (equal to the count) stays; anything past it starts over.
        if (m_focusIndex > int(m_children.size())) m_focusIndex = 0;
        buildGrid(m_children);
        // A prompt for a child the new list no longer holds would leave no key with a use.
        if (m_promptChild && !childById(*m_promptChild)) dropPrompt();
    } else if (const auto *failed = std::get_if<FamilyMembersFailed>(&state)) {
        m_membersFailure = failed->message;
    }
    rebuild();
}

void ChildSelectionScreen::onEntryState(const FamilyMemberEntryState &state)
{
    if (const auto *entered = std::get_if<FamilyMemberEntered>(&state)) {
        m_refusal.reset();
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
    if (const auto *failed = std::get_if<FamilyMemberEntryFailed>(&state)) {
        if (!m_promptChild) {
            m_refusal.reset();
            showWarningToast(this, i18n::tr(QStringLiteral("select_child")), displayMessage(failed->message));
            m_entry->add(ResetFamilyMemberEntry{});
            return;
        }
        m_refusal = failed->message;
    } else {
        m_refusal.reset();
    }
    // With a prompt open, the prompt shows the refusal and the keypad plays its feedback.
    showRefusal();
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

    auto *prompt = new ChildPinPrompt(child, m_refusal.has_value(), m_promptArea);
    const qint64 id = child.id;
    connect(prompt, &ChildPinPrompt::submitted, this, [this, id](const QString &digits) {
        if (m_entry) m_entry->add(EnterFamilyMember{id, digits});
    });
    connect(prompt, &ChildPinPrompt::closed, this, [this] { closePinPrompt(); });
    connect(prompt, &ChildPinPrompt::exitLitChanged, this, [this](bool lit) {
        m_backLit = lit;
        refreshFocus();
    });

    auto *centre = static_cast<QVBoxLayout *>(m_promptArea->layout());
    centre->addStretch(1);
    centre->addWidget(prompt, 0, Qt::AlignHCenter);
    centre->addStretch(1);
    m_prompt = prompt;

    // Every key goes to the keypad while the prompt is open, also after a click on the page.
    setFocusProxy(prompt);
    // Also fills the prompt's message.
    refreshTexts();
    rebuild();
    // Under the spinner of a reload the page keeps the keys until the prompt shows.
    if (m_body->currentWidget() == m_promptArea) prompt->keypad()->setFocus();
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
    // Gaps that leave kTileSpacing between the drawn columns: the tiles' boxes hold room for the focus glow.
    if (!m_avatars.isEmpty()) {
        const ChildAvatar *first = m_avatars.first();
        const QRect column = first->columnRect();
        m_tiles->setGaps(kTileSpacing - (first->width() - column.width()), kTileSpacing - column.y());
    }
    for (ChildAvatar *tile : m_avatars) m_tiles->addWidget(tile);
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
    if (m_listShown) {
        if (m_children.isEmpty()) {
            m_statusKey = QStringLiteral("no_children_yet");
            m_body->setCurrentWidget(m_statusBox);
        } else if (m_promptChild && childById(*m_promptChild)) {
            m_body->setCurrentWidget(m_promptArea);
        } else {
            m_body->setCurrentWidget(m_gridArea);
        }
    } else if (m_membersFailure) {
        m_statusKey = m_membersFailure->isEmpty() ? QStringLiteral("invalid_credentials") : *m_membersFailure;
        m_body->setCurrentWidget(m_statusBox);
    } else {
        m_body->setCurrentWidget(m_spinner);
    }
    m_status->setText(statusString());
    // A reload of the list puts the spinner over an open prompt: its keypad must not keep taking
    // digits unseen, so the page holds the keys (and passes them on) until the prompt is back.
    if (m_prompt) {
        const bool promptShown = m_body->currentWidget() == m_promptArea;
        QWidget *focused = WindowFocus::holder(this);
        // Unless a dialog or another page has the keys.
        const bool pageHasKeys = !focused || focused == this || isAncestorOf(focused);
        if (!promptShown && focusProxy()) {
            setFocusProxy(nullptr);
            if (pageHasKeys) setFocus(Qt::OtherFocusReason);
        } else if (promptShown && !focusProxy()) {
            setFocusProxy(m_prompt);
            if (pageHasKeys) m_prompt->keypad()->setFocus(Qt::OtherFocusReason);
        }
    }
    m_logOut->setVisible(!m_promptChild);
    m_back->setVisible(m_promptChild.has_value());
    refreshFocus();
    placeCornerButtons();
}

void ChildSelectionScreen::showRefusal()
{
    if (m_prompt)
        m_prompt->setRefusal(m_refusal ? std::optional<QString>(displayMessage(*m_refusal)) : std::nullopt);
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
    if (m_prompt) {
        m_prompt->retranslate();
        showRefusal();
    }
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

QString ChildSelectionScreen::statusText() const { return m_status->text(); }
QString ChildSelectionScreen::promptTitleText() const { return m_prompt ? m_prompt->titleText() : QString(); }
QString ChildSelectionScreen::promptMessageText() const { return m_prompt ? m_prompt->messageText() : QString(); }
PinKeypad *ChildSelectionScreen::keypad() const { return m_prompt ? m_prompt->keypad() : nullptr; }

// While a prompt is open every key belongs to the keypad.
bool ChildSelectionScreen::takesKeys() const { return !m_promptChild; }

bool ChildSelectionScreen::onFocusKey(NavKey key)
{
    const int count = int(m_children.size());
    const ChildSelectionFocus::Result r = ChildSelectionFocus::next(m_focusIndex, count, key);
    switch (r.action) {
    case ChildSelectionFocus::Action::PassOn: return false;
    case ChildSelectionFocus::Action::Handled: moveFocus(r.index); return true;
    case ChildSelectionFocus::Action::Activate:
        playNavSound();
        if (m_focusIndex >= count) confirmLogOut();
        else tapChild(m_children[m_focusIndex]);
        return true;
    }
    return false;
}

void ChildSelectionScreen::resizeEvent(QResizeEvent *event)
{
    FocusPage::resizeEvent(event);
    m_background->setGeometry(rect());
    placeCornerButtons();
}

void ChildSelectionScreen::changeEvent(QEvent *event)
{
    FocusPage::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange) {
        // The tiles' reading order follows the direction.
        m_tiles->invalidate();
        refreshTexts();
    }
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
