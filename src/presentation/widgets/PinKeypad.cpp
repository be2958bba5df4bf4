/*
 * A numeric PIN keypad widget: a row of dots above a 3×5 grid of round keys. Navigation is pure
 * static logic over a Focus value (labelAt, move, onKey), and keyPressEvent applies the result to
 * m_focus, while taps reach press() directly through the KidTapEffect wrappers. Typed digits build
 * up in m_digits until m_length is reached, and then onSubmit receives them. When the owner calls
 * setError(true), playError shakes the dots, paints them red and clears the digits after
 * kErrorResetMs. refresh() follows every state change to relight the focused key and repaint the
 * dots.
 */
#include "presentation/widgets/PinKeypad.h"

#include "platform/ui/Keys.h"
#include "presentation/theme/FaIcon.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/KidTapEffect.h"

#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace {
constexpr char32_t kBackspaceGlyph = 0xf55a;
// Bounds the search in move(); with five columns, four steps reach from one edge to the other, for
// example from column 0 to column 4.
constexpr int kMaxSteps = 4;
} // namespace

// The row of dots, one per digit of the PIN, moved sideways by the shake.
class PinKeypad::Dots final : public QWidget {
public:
    explicit Dots(PinKeypad *keypad) : QWidget(keypad), m_keypad(keypad)
    {
        // For a length of 4, the cell is 18 + 16 = 34, so the width is 4 * 34 + 2 * 12 = 160. The
        // extra 2 in the height leaves a pixel above and below for the 2-pixel pen.
        const int cell = kDotSize + 2 * kDotMargin;
        // Room on both sides for the shake, so the moved row is never cut.
        setFixedSize(keypad->m_length * cell + 2 * ShakeFeedback::kRoom, kDotSize + 2);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const int n = m_keypad->m_length;
        const int cell = kDotSize + 2 * kDotMargin;
        // Centres the n cells in the widget and then adds the current shake offset; with a width
        // of 160 and n = 4, the row starts at (160 - 136) / 2 = 12 at rest.
        const qreal left = (width() - n * cell) / 2.0 + m_keypad->shakeOffset();
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        for (int i = 0; i < n; ++i) {
            // Dots fill in reading order, so from the right under right-to-left.
            const int slot = rtl ? n - 1 - i : i;
            const QRectF box(left + slot * cell + kDotMargin, 1, kDotSize, kDotSize);
            QColor border = MyThemApp::focusRing();
            // The first m_digits.size() dots are filled, so the filled count always equals the
            // number of typed digits.
            QColor fill = i < m_keypad->m_digits.size() ? border : QColor(Qt::transparent);
            // The error look overrides both colours, so every dot turns red whether or not it
            // holds a digit.
            if (m_keypad->m_errorLook) border = fill = MyThemApp::danger();
            p.setPen(QPen(border, 2));
            p.setBrush(fill);
            // The 1-pixel inset keeps the 2-pixel pen inside the box.
            p.drawEllipse(box.adjusted(1, 1, -1, -1));
        }
    }

private:
    PinKeypad *m_keypad;
};

// One round key: a digit or the backspace.
class PinKeypad::Key final : public QWidget {
public:
    Key(const QString &label, QWidget *parent) : QWidget(parent), m_label(label)
    {
        // The 3 extra pixels hold the shadow disk, which is drawn 3 pixels below the key.
        setFixedSize(kKeySize, kKeySize + 3);
        // Keys never take keyboard focus; the keypad keeps it and lights a key through setFocused.
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TranslucentBackground);
    }

    QString label() const { return m_label; }
    void setFocused(bool focused)
    {
        // Without this early return, every refresh would rebuild the glow effect of the lit key.
        if (focused == m_focused) return;
        m_focused = focused;
        if (focused) {
            // The focus glow reaches past the key, so it is drawn by an effect rather than clipped.
            auto *glow = new QGraphicsDropShadowEffect(this);
            QColor c = MyThemApp::secondary();
            c.setAlphaF(0.9);
            glow->setColor(c);
            glow->setBlurRadius(12);
            glow->setOffset(0, 3);
            setGraphicsEffect(glow);
        } else {
            // Qt deletes the installed effect when it is replaced with nullptr, so each unfocus
            // drops the glow made by the last focus.
            setGraphicsEffect(nullptr);
        }
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF circle(0, 0, kKeySize, kKeySize);
        // A focused key is a black disk with a ring in the focus colour; an unfocused key is a
        // primary disk over a translucent shadow disk.
        if (m_focused) {
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::black);
            p.drawEllipse(circle);
            p.setPen(QPen(MyThemApp::focusRing(), 3));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(circle.adjusted(1.5, 1.5, -1.5, -1.5));
        } else {
            QColor shadow = MyThemApp::secondary();
            shadow.setAlphaF(0.6);
            p.setPen(Qt::NoPen);
            p.setBrush(shadow);
            p.drawEllipse(circle.translated(0, 3));
            p.setBrush(MyThemApp::primary());
            p.drawEllipse(circle);
        }
        // The backspace key draws an icon in a 24×18 box centred on the disk instead of its label
        // text.
        if (m_label == kBackLabel) {
            FaIcon::paint(p, QRectF(circle.center() - QPointF(12, 9), QSizeF(24, 18)), kBackspaceGlyph,
                          FaIcon::Style::Solid, Qt::white);
            return;
        }
        // The focused key's text grows from 19 to 22 points along with its ring.
        QFont f = MyThemApp::font(m_focused ? 22 : 19, QFont::ExtraBold);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(circle, Qt::AlignCenter, m_label);
    }

private:
    QString m_label;
    bool m_focused = false;
};

QString PinKeypad::labelAt(int row, int column)
{
    static const QString grid[kRows][kColumns] = {
        {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")},
        {QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("0")},
        {QString(), QString(), kBackLabel, QString(), QString()},
    };
    // Callers treat an empty label as "no key", so a position outside the grid behaves like a
    // blank cell.
    if (row < 0 || row >= kRows || column < 0 || column >= kColumns) return {};
    return grid[row][column];
}

// Steps repeatedly in one direction and stops at the first non-blank cell. For example, Right from
// the back key at (2,2) passes the blanks at columns 3 and 4, then leaves the grid, so the focus
// stays where it was. The exit flag is carried over unchanged.
PinKeypad::Focus PinKeypad::move(Focus from, int rowStep, int columnStep)
{
    int row = from.row;
    int column = from.column;
    for (int step = 0; step < kMaxSteps; ++step) {
        row += rowStep;
        column += columnStep;
        if (row < 0 || row >= kRows || column < 0 || column >= kColumns) return from;
        if (!labelAt(row, column).isEmpty()) return Focus{row, column, from.exit};
    }
    return from;
}

PinKeypad::KeyResult PinKeypad::onKey(Focus from, const QKeyEvent *event, Qt::LayoutDirection direction)
{
    // Only key presses are interpreted; a null event or a release is passed on with the focus
    // unchanged.
    if (!event || event->type() != QEvent::KeyPress) return {from, Action::PassOn};
    // Normalised: Right is forward in reading order, escape and back are Back, repeats are dropped.
    const NavKey key = Keys::normalize(event, direction);
    // At the exit position, Down returns to the stored grid cell, Activate and Back both leave,
    // and every other key is passed on.
    if (from.exit) {
        switch (key) {
        case NavKey::Down: return {Focus{from.row, from.column, false}, Action::Handled};
        case NavKey::Activate:
        case NavKey::Back: return {from, Action::Exit};
        default: return {from, Action::PassOn};
        }
    }
    switch (key) {
    case NavKey::Right: return {move(from, 0, 1), Action::Handled};
    case NavKey::Left: return {move(from, 0, -1), Action::Handled};
    case NavKey::Down: return {move(from, 1, 0), Action::Handled};
    case NavKey::Up:
        // Up from the top row goes to the exit position instead of leaving the grid.
        if (from.row == 0) return {Focus{from.row, from.column, true}, Action::Handled};
        return {move(from, -1, 0), Action::Handled};
    // Press keeps the focus; the caller turns the focused cell into a label.
    case NavKey::Activate: return {from, Action::Press};
    case NavKey::Back: return {from, Action::Exit};
    default: return {from, Action::PassOn};
    }
}

PinKeypad::KeyResult PinKeypad::onKey(Focus from, int key, Qt::LayoutDirection direction)
{
    // Builds a press with no modifiers, so a bare key code takes the same path as a real event.
    const QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    return onKey(from, &event, direction);
}

PinKeypad::PinKeypad(std::function<void(const QString &)> onSubmit, std::function<void()> onExit,
                     std::function<void(bool)> onExitFocusChanged, bool error, int length, QWidget *parent)
    : QWidget(parent), m_onSubmit(std::move(onSubmit)), m_onExit(std::move(onExit)),
      m_onExitFocusChanged(std::move(onExitFocusChanged)), m_error(error), m_length(std::max(1, length))
{
    // Strong focus lets the keypad, not its keys, receive every navigation key.
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_TranslucentBackground);

    m_shake = new ShakeFeedback(this);
    // Each animation frame repaints the dots, which read shakeOffset() while painting.
    connect(m_shake, &ShakeFeedback::moved, this, [this] { m_dots->update(); });

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_dots = new Dots(this);
    column->addWidget(m_dots, 0, Qt::AlignHCenter);

    // The grid box holds the gap above the keys, so the focus glow of the top row has room.
    auto *grid = new QWidget(this);
    // Caps the grid at five cells of 60 + 2 * 6 = 72, so 360 pixels.
    grid->setMaximumWidth(kColumns * (kKeySize + 2 * kKeyMargin));
    auto *rows = new QGridLayout(grid);
    rows->setContentsMargins(0, kGridGap, 0, 0);
    rows->setHorizontalSpacing(0);
    rows->setVerticalSpacing(0);
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            // m_keys and m_wrappers grow in row-major order, with nullptr for blank cells, so the
            // index row * kColumns + column finds the same cell in refresh() and keyAt().
            const QString label = labelAt(r, c);
            QWidget *cell = nullptr;
            if (label.isEmpty()) {
                cell = new QWidget(grid);
                cell->setFixedSize(kKeySize, kKeySize);
                m_keys.append(nullptr);
                m_wrappers.append(nullptr);
            } else {
                auto *key = new Key(label, nullptr);
                // A tap types the key without moving the remote's focus.
                auto *tap = new KidTapEffect(key, [this, label] { press(label); }, grid);
                cell = tap;
                m_keys.append(key);
                m_wrappers.append(tap);
            }
            // Each row keeps 12 below it; cells keep 6 on either side (mirrored by the layout under RTL).
            auto *box = new QWidget(grid);
            auto *boxLayout = new QVBoxLayout(box);
            // Keys are 3 pixels taller than blanks, so their bottom margin is 3 smaller; both
            // kinds of row end up 72 high (60 + 12, or 63 + 9).
            boxLayout->setContentsMargins(kKeyMargin, 0, kKeyMargin, kRowGap - (label.isEmpty() ? 0 : 3));
            boxLayout->setSpacing(0);
            boxLayout->addWidget(cell, 0, Qt::AlignTop);
            rows->addWidget(box, r, c);
        }
    }
    column->addWidget(grid, 0, Qt::AlignHCenter);
    refresh();
}

PinKeypad::~PinKeypad() = default;

qreal PinKeypad::shakeOffset() const { return m_shake->offset(); }

KidTapEffect *PinKeypad::keyAt(int row, int column) const
{
    if (row < 0 || row >= kRows || column < 0 || column >= kColumns) return nullptr;
    // A blank cell holds nullptr in m_wrappers, and value() also gives nullptr past the end.
    return m_wrappers.value(row * kColumns + column);
}

void PinKeypad::setError(bool error)
{
    // Only the change from right to wrong plays the feedback; a wrong that stays wrong does not.
    const bool turnedOn = error && !m_error;
    m_error = error;
    if (turnedOn) playError();
}

void PinKeypad::keyPressEvent(QKeyEvent *event)
{
    const KeyResult result = onKey(m_focus, event, layoutDirection());
    switch (result.action) {
    // Ignoring the event lets it propagate to the parent widget.
    case Action::PassOn: event->ignore(); return;
    case Action::Handled: break;
    // The press is made at the current focus, which onKey leaves unchanged for Press.
    case Action::Press: event->accept(); press(labelAt(m_focus.row, m_focus.column)); return;
    case Action::Exit: event->accept(); if (m_onExit) m_onExit(); return;
    }
    event->accept();
    const bool exitChanged = result.focus.exit != m_focus.exit;
    // The exit bit is kept from the old focus on purpose: setExitFocused compares against it, so
    // writing it here would make it return early and skip the owner's callback.
    m_focus = Focus{result.focus.row, result.focus.column, m_focus.exit};
    refresh();
    if (exitChanged) setExitFocused(result.focus.exit);
}

void PinKeypad::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first show grabs focus; later shows keep whatever focus the page has set.
    if (!m_firstShow) return;
    m_firstShow = false;
    setFocus();
    // Once more after the first frame, in case the page beneath took the focus while appearing.
    QTimer::singleShot(0, this, [this] {
        if (isVisible()) setFocus();
    });
}

void PinKeypad::press(const QString &label)
{
    if (label == kBackLabel) onBackspace();
    else if (!label.isEmpty()) onDigit(label);
}

void PinKeypad::onDigit(const QString &digit)
{
    // Once full, further digits are ignored until backspace or the error reset removes some.
    if (m_digits.size() >= m_length) return;
    m_digits += digit;
    // Typing again clears a red look that is still showing.
    m_errorLook = false;
    refresh();
    // With a length of 4, the fourth digit submits all four. The digits stay in place afterwards;
    // in this file only the error reset clears them.
    if (m_digits.size() == m_length && m_onSubmit) m_onSubmit(m_digits);
}

void PinKeypad::onBackspace()
{
    if (m_digits.isEmpty()) return;
    m_digits.chop(1);
    refresh();
}

void PinKeypad::setExitFocused(bool exit)
{
    // The owner's callback fires only on an actual change of the exit position.
    if (exit == m_focus.exit) return;
    m_focus.exit = exit;
    refresh();
    if (m_onExitFocusChanged) m_onExitFocusChanged(exit);
}

void PinKeypad::playError()
{
    // The reset after 500 ms comes after the 400 ms shake, so the red dots are cleared only once
    // they have stopped moving.
    m_shake->play();
    m_errorLook = true;
    refresh();
    // The context object ends the wait with the keypad.
    QTimer::singleShot(kErrorResetMs, this, [this] {
        m_digits.clear();
        m_errorLook = false;
        refresh();
    });
}

void PinKeypad::refresh()
{
    for (int i = 0; i < m_keys.size(); ++i) {
        if (!m_keys[i]) continue;
        // The exit position has no look here; the grid key stays lit only while the grid has the focus.
        m_keys[i]->setFocused(!m_focus.exit && i == m_focus.row * kColumns + m_focus.column);
    }
    m_dots->update();
}
