#pragma once
#include "presentation/theme/FaIcon.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class CardTallButton;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QHBoxLayout;

// The 56 px header bar of the TV screens. Normal layout: back, title chip, extra views, search
// button. Search layout: back, search field, trailing button. It holds no focus position and
// handles no keys: the screen keeps `focusedIndex` (normal: 0 back, 1 search button; search:
// 0 back, 1 the field, 2 the trailing button; IptvAppBarFocus walks it) and runs the same steps
// the taps run. A catalogue's filtering search runs inside the bar (setFilterSearch).
class IptvAppBar final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 56;

    // What the filter search tells its screen, after the bar has taken the step.
    enum class SearchStep {
        Opened,      // the search layout shows: the focus goes to the field's place
        Filtered,    // typing changed the filter
        Submitted,   // return kept the filter: the keys go back to the lists
        Left,        // the field lost the focus without a submit: the search layout went
        Closed,      // the trailing button ended the search and cleared the filter
        ClosedByKey, // the same by OK on the trailing button: the focus leaves the bar
    };
    struct FilterSearch {
        // Sets the screen's filter to the lower-cased text ("" for none); the screen redraws on the step.
        std::function<void(const QString &)> filter;
        std::function<void(SearchStep)> stepped;
        // The screen's page takes the keys back.
        std::function<void()> takeKeys;
        // False once the page has left: the deferred steps and the field's focus loss do nothing then.
        std::function<bool()> mayAct;
        // Leaving the field without a submit also clears the text and the filter.
        bool clearOnLeave = false;
    };

    explicit IptvAppBar(QWidget *parent = nullptr);

    void setTitle(const QString &title);
    void setIcon(char32_t codePoint, FaIcon::Style style = FaIcon::Style::Solid);
    void setOnBack(std::function<void()> onBack);
    void setFocusedIndex(std::optional<int> index);
    std::optional<int> focusedIndex() const { return m_focusedIndex; }
    void setSearchMode(bool searchMode);
    bool searchMode() const { return m_searchMode; }
    // Accepted from the screens; the bar draws nothing from it.
    void setInputActive(bool active) { m_inputActive = active; }
    // The empty text shows the translation of "search_placeholder".
    void setHint(const QString &hint);
    void setOnChanged(std::function<void(const QString &)> onChanged) { m_onChanged = std::move(onChanged); }
    void setOnSubmitted(std::function<void(const QString &)> onSubmitted) { m_onSubmitted = std::move(onSubmitted); }
    // The search button of the normal layout exists only while this is given.
    void setOnOpenSearch(std::function<void()> onOpenSearch);
    // Nothing makes a tap on the trailing button do nothing.
    void setOnSearchAction(std::function<void()> onSearchAction) { m_onSearchAction = std::move(onSearchAction); }
    // Accepted from the screens; the bar never calls it.
    void setOnActivateInput(std::function<void()> onActivateInput) { m_onActivateInput = std::move(onActivateInput); }
    // Nothing gives a cross icon on the trailing button instead of a label.
    void setActionLabel(std::optional<QString> label);
    // Runs the filtering search of a catalogue: the search button opens it, OK on the field puts
    // the keyboard focus there, typing filters, return or OK submits and keeps the filter, the
    // trailing button ends it, and leaving the field otherwise ends the typing.
    void setFilterSearch(FilterSearch search);
    // Where the screen's focus goes on a step: to the field's place when the search opens, out of
    // the bar once the keys go back to the lists.
    static void followStep(SearchStep step, bool &barFocused, int &barIndex);
    void openSearch();
    void activateInput();
    void closeSearch(bool byKey);
    // OK on the bar's `index` (see focusedIndex) while a filter search is set.
    void select(int index);
    bool inputActive() const { return m_inputActive; }

    // Extra views of the normal layout; the bar takes ownership.
    void setActions(const QList<QWidget *> &actions);

    // The search field: its text and keyboard focus (the screens' controller and focus node).
    QLineEdit *searchField() const { return m_field; }
    CardTallButton *backButton() const { return m_back; }
    CardTallButton *searchButton() const { return m_search; }
    CardTallButton *trailingButton() const { return m_trailing; }
    QWidget *titleChip() const { return m_chip; }
    QString titleShown() const;

    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();
    void submit();
    void onFieldLeft();
    bool mayAct() const { return !m_filterSearch.mayAct || m_filterSearch.mayAct(); }
    void step(SearchStep step);

    QString m_title;
    char32_t m_icon = 0;
    FaIcon::Style m_iconStyle = FaIcon::Style::Solid;
    std::optional<int> m_focusedIndex;
    bool m_searchMode = false;
    bool m_inputActive = false;
    bool m_submitted = false;
    bool m_filtering = false;
    FilterSearch m_filterSearch;
    std::function<void()> m_onBack;
    QString m_hint;
    std::optional<QString> m_actionLabel;
    std::function<void(const QString &)> m_onChanged;
    std::function<void(const QString &)> m_onSubmitted;
    std::function<void()> m_onOpenSearch;
    std::function<void()> m_onSearchAction;
    std::function<void()> m_onActivateInput;

    QStackedWidget *m_stack = nullptr;
    QWidget *m_normal = nullptr;
    QWidget *m_searchRow = nullptr;
    CardTallButton *m_back = nullptr;
    QWidget *m_chip = nullptr;
    QLabel *m_chipIcon = nullptr;
    QLabel *m_chipText = nullptr;
    QWidget *m_actionsBox = nullptr;
    QHBoxLayout *m_actionsRow = nullptr;
    CardTallButton *m_search = nullptr;
    QWidget *m_fieldBox = nullptr;
    QLabel *m_fieldIcon = nullptr;
    QLineEdit *m_field = nullptr;
    CardTallButton *m_trailing = nullptr;
};
