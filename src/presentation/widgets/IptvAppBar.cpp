/*
 * Builds the TV header bar as a back button followed by a QStackedWidget holding a normal page and
 * a search page. Every setter stores its value and calls refresh(), which reapplies all visible
 * state; locale and layout-direction changes call refresh() as well. The filter search is a small
 * state machine: openSearch shows the search page, activateInput focuses the field on a later
 * event-loop turn, typing filters, return or OK submits, and the trailing button or a focus loss
 * ends it. Each change is reported through FilterSearch::stepped after the bar has updated itself.
 * m_submitted makes onFieldLeft skip once after a submit, and mayAct guards the deferred work.
 */
#include "presentation/widgets/IptvAppBar.h"

#include "helpers/Translator.h"
#include "platform/ui/Keys.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/AppBarRow.h"
#include "presentation/widgets/CardTallButton.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTimer>

namespace {
constexpr char32_t kChevronLeft = 0xf053;
constexpr char32_t kMagnifier = 0xf002;
constexpr char32_t kCross = 0xf00d;
constexpr int kButtonHeight = 40;
constexpr int kFieldHeight = 38;
constexpr int kChipIcon = 16;

// The bar's icon button: a compact tall button 40 px high showing the icon.
CardTallButton *iconButton(char32_t icon, QWidget *parent)
{
    auto *b = new CardTallButton(parent);
    b->setCompact(true);
    b->setFaceHeight(kButtonHeight);
    b->setIcon(icon);
    return b;
}
} // namespace

IptvAppBar::IptvAppBar(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // The height is fixed at kHeight (56 px), and the bar stretches horizontally to the width of
    // its parent.
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The back button sits outside the stack, so it stays in place in both layouts.
    m_back = iconButton(kChevronLeft, this);
    row->addWidget(m_back, 0, Qt::AlignVCenter);
    m_stack = new QStackedWidget(this);
    // The stretch factor of 1 gives the stack all the width the back button leaves over.
    row->addWidget(m_stack, 1);

    // Normal layout: 12 px, the title chip, flexible space, the extra views, the search button.
    m_normal = new QWidget(m_stack);
    auto *normal = new QHBoxLayout(m_normal);
    normal->setContentsMargins(0, 0, 0, 0);
    normal->setSpacing(0);
    normal->addWidget(AppBarRow::gap(12, m_normal));
    m_chip = new QFrame(m_normal);
    m_chip->setObjectName(QStringLiteral("titleChip"));
    m_chip->setStyleSheet(QStringLiteral("#titleChip { background: rgba(216, 31, 38, 38); border-radius: 12px; }"));
    auto *chip = new QHBoxLayout(m_chip);
    chip->setContentsMargins(12, 7, 14, 7);
    chip->setSpacing(8);
    m_chipIcon = new QLabel(m_chip);
    m_chipIcon->setFixedSize(kChipIcon, kChipIcon);
    chip->addWidget(m_chipIcon, 0, Qt::AlignVCenter);
    m_chipText = new QLabel(m_chip);
    // Plain text keeps a title containing markup characters from being read as rich text.
    m_chipText->setTextFormat(Qt::PlainText);
    m_chipText->setFont(MyThemApp::font(16, QFont::Bold));
    m_chipText->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    chip->addWidget(m_chipText, 0, Qt::AlignVCenter);
    normal->addWidget(m_chip, 0, Qt::AlignVCenter);
    // The stretch pushes the extra views and the search button to the trailing end.
    normal->addStretch(1);
    m_actionsBox = new QWidget(m_normal);
    m_actionsRow = new QHBoxLayout(m_actionsBox);
    m_actionsRow->setContentsMargins(0, 0, 0, 0);
    m_actionsRow->setSpacing(0);
    normal->addWidget(m_actionsBox, 0, Qt::AlignVCenter);
    m_search = iconButton(kMagnifier, m_normal);
    // The callback is read when the tap happens, so a later setOnOpenSearch takes effect without
    // rewiring the button.
    m_search->setOnTap([this] {
        if (m_onOpenSearch) m_onOpenSearch();
    });
    normal->addWidget(m_search, 0, Qt::AlignVCenter);
    m_stack->addWidget(m_normal);

    // Search layout: 10 px, the field box taking the rest, 8 px, the trailing button.
    m_searchRow = new QWidget(m_stack);
    auto *search = new QHBoxLayout(m_searchRow);
    search->setContentsMargins(0, 0, 0, 0);
    search->setSpacing(0);
    search->addWidget(AppBarRow::gap(10, m_searchRow));
    m_fieldBox = new QFrame(m_searchRow);
    m_fieldBox->setObjectName(QStringLiteral("searchBox"));
    m_fieldBox->setStyleSheet(
        QStringLiteral("#searchBox { border: 1px solid rgba(216, 31, 38, 115); border-radius: 10px; background: transparent; }"));
    m_fieldBox->setFixedHeight(kFieldHeight);
    auto *box = new QHBoxLayout(m_fieldBox);
    box->setContentsMargins(12, 0, 12, 0);
    box->setSpacing(8);
    m_fieldIcon = new QLabel(m_fieldBox);
    m_fieldIcon->setFixedSize(kChipIcon, kChipIcon);
    box->addWidget(m_fieldIcon, 0, Qt::AlignVCenter);
    m_field = new QLineEdit(m_fieldBox);
    m_field->setFrame(false);
    // Only the screen's activate-input step (or a tap) puts the keyboard focus in the field.
    m_field->setFocusPolicy(Qt::ClickFocus);
    m_field->setFont(MyThemApp::font(16, QFont::Normal));
    m_field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: white; border: none; }"));
    QPalette pal = m_field->palette();
    pal.setColor(QPalette::PlaceholderText, QColor::fromRgba(MyThemApp::kPlaceholderText));
    pal.setColor(QPalette::Text, Qt::white);
    m_field->setPalette(pal);
    // textEdited fires only for edits made by the user, not for setText or clear(). So closeSearch
    // and onFieldLeft clearing the field neither call m_onChanged nor report Filtered.
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (m_onChanged) m_onChanged(text);
        // m_onChanged runs in both modes; only a filter search also lower-cases the text, filters,
        // and reports the step.
        if (m_filtering) {
            m_filterSearch.filter(text.toLower());
            step(SearchStep::Filtered);
        }
    });
    // The field's input action is "search": return submits.
    connect(m_field, &QLineEdit::returnPressed, this, [this] { submit(); });
    // A remote's OK (select) is no key of the line edit's own: it submits as return does.
    m_field->installEventFilter(this);
    box->addWidget(m_field, 1);
    search->addWidget(m_fieldBox, 1, Qt::AlignVCenter);
    search->addWidget(AppBarRow::gap(8, m_searchRow));
    m_trailing = iconButton(kCross, m_searchRow);
    // With a filter search set, the trailing button always ends it, and m_onSearchAction is used
    // only without one.
    m_trailing->setOnTap([this] {
        if (m_filtering) closeSearch(false);
        else if (m_onSearchAction) m_onSearchAction();
    });
    search->addWidget(m_trailing, 0, Qt::AlignVCenter);
    m_stack->addWidget(m_searchRow);

    // refresh() fills in the translated placeholder again, so a change of locale updates it.
    connect(&Translator::instance(), &Translator::localeChanged, this, &IptvAppBar::refresh);
    refresh();
}

void IptvAppBar::setTitle(const QString &title)
{
    m_title = title;
    refresh();
}

void IptvAppBar::setIcon(char32_t codePoint, FaIcon::Style style)
{
    m_icon = codePoint;
    m_iconStyle = style;
    refresh();
}

void IptvAppBar::setOnBack(std::function<void()> onBack)
{
    // A copy is kept for select(0), and the original is moved into the button's tap handler.
    m_onBack = onBack;
    m_back->setOnTap(std::move(onBack));
}

void IptvAppBar::setFocusedIndex(std::optional<int> index)
{
    m_focusedIndex = index;
    refresh();
}

void IptvAppBar::setSearchMode(bool searchMode)
{
    m_searchMode = searchMode;
    refresh();
}

void IptvAppBar::setHint(const QString &hint)
{
    m_hint = hint;
    refresh();
}

void IptvAppBar::setOnOpenSearch(std::function<void()> onOpenSearch)
{
    m_onOpenSearch = std::move(onOpenSearch);
    refresh();
}

void IptvAppBar::setActionLabel(std::optional<QString> label)
{
    m_actionLabel = std::move(label);
    refresh();
}

void IptvAppBar::setActions(const QList<QWidget *> &actions)
{
    // Replaces any extra views shown earlier with the given ones.
    AppBarRow::replaceActions(m_actionsRow, m_actionsBox, actions);
}

QString IptvAppBar::titleShown() const { return m_title.toUpper(); }

// The width comes from the layout; the height is always kHeight.
QSize IptvAppBar::sizeHint() const { return QSize(QWidget::sizeHint().width(), kHeight); }

void IptvAppBar::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LayoutDirectionChange) refresh();
    QWidget::changeEvent(event);
}

void IptvAppBar::refresh()
{
    const qreal ratio = devicePixelRatioF();
    m_stack->setCurrentWidget(m_searchMode ? m_searchRow : m_normal);
    m_chipText->setText(titleShown());
    // An m_icon of 0, the default, means no icon, and the chip then shows only the title.
    if (m_icon) m_chipIcon->setPixmap(FaIcon::pixmap(m_icon, m_iconStyle, kChipIcon, MyThemApp::primary(), ratio));
    else m_chipIcon->clear();
    // The search button is shown only while an open-search callback exists; setFilterSearch
    // installs one.
    m_search->setVisible(bool(m_onOpenSearch));
    m_fieldIcon->setPixmap(FaIcon::pixmap(kMagnifier, FaIcon::Style::Solid, kChipIcon, MyThemApp::primary(), ratio));
    m_field->setPlaceholderText(m_hint.isEmpty() ? i18n::tr(QStringLiteral("search_placeholder")) : m_hint);

    // A label replaces the cross: the icon is cleared, the text is set, and the font size drops to
    // 13.
    if (m_actionLabel) {
        m_trailing->clearIcon();
        m_trailing->setLabel(*m_actionLabel);
        m_trailing->setFontSize(13);
    } else {
        m_trailing->setIcon(kCross);
    }

    // With no index, -1 lights no button. In the search layout, index 1 is the field, which has no
    // lit state here, so it also lights none of the three buttons.
    const int index = m_focusedIndex.value_or(-1);
    m_back->setFocused(index == 0);
    // The search button can be lit only in the normal layout and only while it exists; index 2
    // only has a meaning in the search layout.
    m_search->setFocused(!m_searchMode && index == 1 && m_onOpenSearch);
    m_trailing->setFocused(m_searchMode && index == 2);
}

bool IptvAppBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Return and Enter are left to the line edit, whose returnPressed already submits. Taking
        // them here as well would submit twice.
        if (Keys::isActivate(key) && key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) {
            submit();
            // Returning true consumes the key, so the line edit never sees it.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- filter search

void IptvAppBar::setFilterSearch(FilterSearch search)
{
    m_filterSearch = std::move(search);
    // The focus handler is connected only on the first call, so later calls replace the callbacks
    // without adding duplicate handlers.
    if (!m_filtering) {
        // Leaving the field in any way but submitting ends the typing. The window losing
        // activation (the focus going nowhere) is not leaving it: the field has the focus again
        // when the window comes back.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
            // Requiring a non-null new focus widget means a window deactivation, where focus goes
            // nowhere, does not end the search.
            if (old == m_field && now && now != m_field && mayAct()) onFieldLeft();
        });
    }
    m_filtering = true;
    // From now on the search button opens the bar's own search instead of a screen callback.
    setOnOpenSearch([this] { openSearch(); });
}

void IptvAppBar::followStep(SearchStep step, bool &barFocused, int &barIndex)
{
    // For example, Opened sets barFocused true and barIndex 1, the field's place in the search
    // layout. Submitted and ClosedByKey move the focus out of the bar, and the other steps leave
    // both values unchanged.
    switch (step) {
    case SearchStep::Opened:
        barFocused = true;
        barIndex = 1;
        break;
    case SearchStep::Submitted:
    case SearchStep::ClosedByKey: barFocused = false; break;
    case SearchStep::Filtered:
    case SearchStep::Left:
    case SearchStep::Closed: break;
    }
}

void IptvAppBar::step(SearchStep step)
{
    // The stepped callback is optional; with none set, steps go unreported.
    if (m_filterSearch.stepped) m_filterSearch.stepped(step);
}

void IptvAppBar::openSearch()
{
    // The layout switches before the step is reported, so the screen reacts to a bar that already
    // shows the search page.
    setSearchMode(true);
    step(SearchStep::Opened);
}

void IptvAppBar::activateInput()
{
    m_inputActive = true;
    // Focus is set from a zero-delay timer, after the current event has been handled. By then the
    // page may have left, so mayAct is checked first.
    QTimer::singleShot(0, this, [this] {
        if (mayAct()) m_field->setFocus(Qt::OtherFocusReason);
    });
}

void IptvAppBar::submit()
{
    // Without a filter search, a submit only hands the text to m_onSubmitted and changes no state.
    if (!m_filtering) {
        if (m_onSubmitted) m_onSubmitted(m_field->text());
        return;
    }
    // This flag makes the next loss of the field's focus count as part of the submit, not as
    // leaving the field.
    m_submitted = true;
    m_inputActive = false;
    // Filtering again with the final text keeps the filter in line with what the field shows.
    m_filterSearch.filter(m_field->text().toLower());
    // After the field's own handling of the key: the submitting key must not reach the lists too.
    QTimer::singleShot(0, this, [this] {
        if (mayAct()) m_filterSearch.takeKeys();
    });
    // The step is reported right away, while takeKeys runs on the next event-loop turn.
    step(SearchStep::Submitted);
}

void IptvAppBar::onFieldLeft()
{
    // The flag is consumed here, so only one focus loss is skipped per submit.
    if (m_submitted) {
        m_submitted = false;
        return;
    }
    // Only with clearOnLeave does leaving drop the typed text; otherwise the filter stays as
    // typed.
    if (m_filterSearch.clearOnLeave) {
        m_field->clear();
        m_filterSearch.filter(QString());
    }
    m_inputActive = false;
    // The same switch as setSearchMode(false), with refresh() called once below, after the keys
    // have been returned.
    m_searchMode = false;
    m_filterSearch.takeKeys();
    refresh();
    step(SearchStep::Left);
}

void IptvAppBar::closeSearch(bool byKey)
{
    m_field->clear();
    m_inputActive = false;
    m_searchMode = false;
    // The filter is reset explicitly, because clear() does not emit textEdited.
    m_filterSearch.filter(QString());
    // The keys go back before the field hides, so hiding it moves no focus.
    m_filterSearch.takeKeys();
    refresh();
    step(byKey ? SearchStep::ClosedByKey : SearchStep::Closed);
}

void IptvAppBar::select(int index)
{
    // OK on index 1 opens the search in the normal layout and focuses the field in the search
    // layout; OK on index 2 closes the search with ClosedByKey.
    switch (index) {
    case 0:
        if (m_onBack) m_onBack();
        break;
    case 1:
        if (m_searchMode) activateInput();
        else openSearch();
        break;
    case 2:
        // Nothing is lit there in the normal layout.
        if (m_searchMode) closeSearch(true);
        break;
    default: break;
    }
}
