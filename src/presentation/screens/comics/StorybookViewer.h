#pragma once
#include "presentation/kit/FocusPage.h"
#include "repository/models/KidStory.h"

#include <QPointer>

#include <qcoro/qcorotask.h>

class CardTallButton;
class PdfPageRenderer;
class QLabel;
class StorybookPager;

// One storybook, page by page: the PDF is downloaded, opened from its bytes and shown one page
// per view, with a close button, the page label and the previous and next buttons, which show
// only where they can be used. A book that cannot be had shows the error text instead.
class StorybookViewer final : public FocusPage {
    Q_OBJECT
public:
    explicit StorybookViewer(KidStory story, QWidget *parent = nullptr);
    ~StorybookViewer() override;

    const KidStory &story() const { return m_story; }
    int currentPage() const { return m_page; }
    int pageTotal() const { return m_total; }
    int focusIndex() const { return m_focus; }
    bool hasError() const { return m_error.has_value(); }
    QString errorText() const;
    QString pageLabelText() const;
    bool isPageLabelShown() const;
    CardTallButton *closeButton() const { return m_close; }
    CardTallButton *previousButton() const { return m_previous; }
    CardTallButton *nextButton() const { return m_next; }
    StorybookPager *pager() const { return m_pager; }

    // Goes to page n when it exists.
    void goToPage(int page);

    void retranslate() override;

protected:
    bool onFocusKey(NavKey key) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    static QCoro::Task<> download(QPointer<StorybookViewer> self);
    void onOpened(int pageCount);
    void onFailed(const QString &error);
    void onPageChanged(int page);
    void refresh();
    void placeControls();
    void close();

    KidStory m_story;
    int m_page = 1;
    int m_total = 0;
    std::optional<QString> m_error;
    int m_focus = 0;

    PdfPageRenderer *m_renderer = nullptr;
    StorybookPager *m_pager = nullptr;
    QLabel *m_errorLabel = nullptr;
    CardTallButton *m_close = nullptr;
    QLabel *m_pageLabel = nullptr;
    CardTallButton *m_previous = nullptr;
    CardTallButton *m_next = nullptr;
};
