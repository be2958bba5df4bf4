/*
 * Runs the parent PIN gate: a scrollable, centred column holding a logo, a title, a subtitle, the
 * dots and a 4×3 keypad whose labels come from PinGateFocus. Remote keys move m_focus through
 * PinGateFocus::next, while taps call press directly and leave that focus where it is; both paths
 * end in onDigit or onBackspace. Once kLength digits are typed, checkPin asks ProfileCubit. A
 * right PIN leads to the welcome route after a delay; a wrong one shakes, shows the error look and
 * clears the digits after another delay. refresh pushes the focus and the digit count into the key
 * views and the dots.
 */
#include "presentation/screens/pin/PinGateScreen.h"

#include "helpers/Translator.h"
#include "logic/HolderRegistry.h"
#include "logic/cubits/ProfileCubit.h"
#include "platform/ui/Navigator.h"
#include "presentation/Routes.h"
#include "presentation/screens/pin/PinGateDots.h"
#include "presentation/screens/pin/PinGateKey.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/KeylessScrollArea.h"
#include "presentation/widgets/KidTapEffect.h"
#include "presentation/widgets/LogoLabel.h"
#include "presentation/widgets/PlainLabel.h"
#include "presentation/widgets/ShakeFeedback.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// The widget paints nothing and takes no focus, so the page's own background shows through and the
// remote's focus stays on the page.
void makeTransparent(QWidget *w)
{
    w->setAutoFillBackground(false);
    w->setAttribute(Qt::WA_TranslucentBackground);
    w->setFocusPolicy(Qt::NoFocus);
}
} // namespace

PinGateScreen::PinGateScreen(QWidget *parent) : FocusPage(parent)
{
    setObjectName(QStringLiteral("PinGateScreen"));
    setFocusPolicy(Qt::StrongFocus);
    // Parented to the page and shared with the dots, so a wrong PIN moves them.
    m_shake = new ShakeFeedback(this);

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    // The arrows stay with the page's own keys; the wheel still scrolls a small window.
    auto *scroll = new KeylessScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFocusPolicy(Qt::NoFocus);
    // Makes the scroll area and its content widget transparent so the page's painted background
    // shows through.
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    scroll->viewport()->setAutoFillBackground(false);
    page->addWidget(scroll);

    // Created without a parent; setWidget at the end hands it to the scroll area.
    auto *content = new QWidget;
    makeTransparent(content);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(0);
    column->addStretch(1);
    column->addWidget(makeLogoLabel(kLogoHeight, content), 0, Qt::AlignHCenter);
    column->addSpacing(20);
    QFont titleFont = MyThemApp::textStyle(MyThemApp::TextSlot::titleMedium);
    titleFont.setWeight(QFont::Bold);
    m_title = plainLabel(QString(), titleFont, Qt::white, content);
    column->addWidget(m_title);
    column->addSpacing(6);
    m_subtitle = plainLabel(QString(), MyThemApp::font(12), MyThemApp::hint(), content);
    column->addWidget(m_subtitle);
    column->addSpacing(24);
    m_dots = new PinGateDots(m_shake, content);
    column->addWidget(m_dots, 0, Qt::AlignHCenter);
    column->addSpacing(28);

    auto *grid = new QWidget(content);
    makeTransparent(grid);
    grid->setMaximumWidth(kGridMaxWidth);
    auto *rows = new QGridLayout(grid);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setHorizontalSpacing(0);
    rows->setVerticalSpacing(0);
    for (int r = 0; r < PinGateFocus::kRows; ++r) {
        for (int c = 0; c < PinGateFocus::kColumns; ++c) {
            const QString label = PinGateFocus::labelAt(r, c);
            QWidget *cell = nullptr;
            // The blank cell keeps a key-sized spacer so the grid's columns stay even, and its
            // null entries keep m_keys and m_wrappers indexed as row × kColumns + column.
            if (label.isEmpty()) {
                cell = new QWidget(grid);
                cell->setFixedSize(PinGateKey::kSize, PinGateKey::kSize);
                makeTransparent(cell);
                m_keys.append(nullptr);
                m_wrappers.append(nullptr);
            } else {
                auto *key = new PinGateKey(label);
                // A tap types the key without moving the remote's focus.
                auto *tap = new KidTapEffect(key, [this, label] { press(label); }, grid);
                cell = tap;
                m_keys.append(key);
                m_wrappers.append(tap);
            }
            // The layout mirrors the columns under right-to-left.
            auto *box = new QWidget(grid);
            makeTransparent(box);
            auto *boxLayout = new QVBoxLayout(box);
            // Each cell gets gaps at the sides and below, which space the keys apart while the
            // grid's own spacing stays zero.
            boxLayout->setContentsMargins(kKeyGap, 0, kKeyGap, kRowGap);
            boxLayout->addWidget(cell, 0, Qt::AlignCenter);
            rows->addWidget(box, r, c);
        }
    }
    column->addWidget(grid, 0, Qt::AlignHCenter);
    column->addStretch(1);
    scroll->setWidget(content);

    // Sets the texts, then refresh shows the starting focus and the empty dots.
    retranslate();
    refresh();
}

PinGateScreen::~PinGateScreen() = default;

void PinGateScreen::retranslate()
{
    m_title->setText(i18n::tr(QStringLiteral("parent_gate_title")));
    m_subtitle->setText(i18n::tr(QStringLiteral("parent_gate_subtitle")));
}

qreal PinGateScreen::shakeOffset() const { return m_shake->offset(); }

KidTapEffect *PinGateScreen::keyAt(int row, int column) const
{
    if (row < 0 || row >= PinGateFocus::kRows || column < 0 || column >= PinGateFocus::kColumns) return nullptr;
    // The index is row × kColumns + column: the back key at (3, 2) is 11, and the blank cell at
    // (3, 0) gives null.
    return m_wrappers.value(row * PinGateFocus::kColumns + column);
}

PinGateKey *PinGateScreen::keyViewAt(int row, int column) const
{
    if (row < 0 || row >= PinGateFocus::kRows || column < 0 || column >= PinGateFocus::kColumns) return nullptr;
    return m_keys.value(row * PinGateFocus::kColumns + column);
}

bool PinGateScreen::onFocusKey(NavKey key)
{
    const PinGateFocus::Result result = PinGateFocus::next(m_focus, key);
    switch (result.action) {
    // Returning false passes keys such as back or escape on to other handlers.
    case PinGateFocus::Action::PassOn: return false;
    // Press types whatever cell m_focus holds; the focus itself does not move.
    case PinGateFocus::Action::Press: press(PinGateFocus::labelAt(m_focus.row, m_focus.column)); return true;
    case PinGateFocus::Action::Handled:
        m_focus = result.focus;
        refresh();
        return true;
    }
    return false;
}

void PinGateScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), kDecorBackground(rect()));
}

void PinGateScreen::showEvent(QShowEvent *event)
{
    FocusPage::showEvent(event);
    // Takes the keyboard focus on the first show only.
    if (!m_firstShow) return;
    m_firstShow = false;
    setFocus();
}

void PinGateScreen::press(const QString &label)
{
    // An empty label, the blank cell, types nothing.
    if (label == PinGateFocus::kBackLabel) onBackspace();
    else if (!label.isEmpty()) onDigit(label);
}

void PinGateScreen::onDigit(const QString &digit)
{
    // Digits are refused once the PIN is full; this also blocks typing while a check's delay runs,
    // since the digits stay full until they are cleared.
    if (m_digits.size() >= kLength) return;
    m_digits += digit;
    // A new digit drops the red look left over from the last wrong PIN.
    m_errorLook = false;
    refresh();
    if (m_digits.size() == kLength) checkPin();
}

void PinGateScreen::onBackspace()
{
    if (m_digits.isEmpty()) return;
    m_digits.chop(1);
    refresh();
}

void PinGateScreen::checkPin()
{
    auto *profile = holder<ProfileCubit>();
    // A missing profile holder is treated as a wrong PIN.
    if (profile && profile->checkPin(m_digits)) {
        QPointer<PinGateScreen> self(this);
        // The delay leaves the full dots on screen; the QPointer and stillShown check skip the
        // route change if the page went away or was covered in the meantime.
        QTimer::singleShot(kOpenDelayMs, this, [self] {
            if (!self || !self->stillShown()) return;
            if (Navigator *nav = Navigator::of(self)) nav->replaceAllNamed(QString::fromLatin1(Routes::welcome));
        });
        return;
    }
    // Vibrates and shakes the dots.
    m_shake->play();
    m_errorLook = true;
    refresh();
    // During this delay the digits stay full, so new digits are refused until they are cleared.
    QTimer::singleShot(kClearDelayMs, this, [this] {
        if (!stillShown()) return;
        // The red look stays on over no digits until the next digit.
        m_digits.clear();
        refresh();
    });
}

void PinGateScreen::refresh()
{
    // Only the key at the focus index is highlighted, and the null blank entry is skipped: focus
    // (1, 2) lights index 5, the "6".
    for (int i = 0; i < m_keys.size(); ++i)
        if (m_keys[i]) m_keys[i]->setFocused(i == m_focus.row * PinGateFocus::kColumns + m_focus.column);
    m_dots->setState(int(m_digits.size()), m_errorLook);
}
