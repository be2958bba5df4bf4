#pragma once
#include <QHash>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QWidget>

class PdfPageRenderer;
class QVariantAnimation;

// The book's pages side by side, one page per view, snapping to whole pages. Pages are rendered
// off the UI thread at the view's size; only the page shown and its two neighbours are kept.
// Pages are counted from 1 here, as the viewer shows them.
class StorybookPager final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kKeptPages = 3;
    static constexpr int kAnimationMs = 300;

    explicit StorybookPager(PdfPageRenderer *renderer, QWidget *parent = nullptr);

    void setPageCount(int count);
    int pageCount() const { return m_count; }
    int currentPage() const { return m_page; }
    // Moves to page n over 300 ms (ease-out); pages outside 1 to the count change nothing.
    void goToPage(int page);
    bool isAnimating() const;

    // Pages kept now (1-based), and whether a page is on screen with its picture.
    QList<int> renderedPages() const;
    bool hasRendered(int page) const;

Q_SIGNALS:
    void pageChanged(int page);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void onRendered(int page, QSize box, const QImage &image);
    void requestPages();
    void dropFarPages();
    QSize deviceBox() const;
    void settleAt(int page);

    PdfPageRenderer *m_renderer;
    int m_count = 0;
    int m_page = 1;
    qreal m_position = 0; // the page at the view's left edge (0-based, fractional while moving)
    QHash<int, QImage> m_images; // 0-based page -> rendered at m_renderedBox
    QSize m_renderedBox;
    QHash<int, QSize> m_pending;  // requests not answered yet, by the box they asked for
    QVariantAnimation *m_animation = nullptr;
    bool m_dragging = false;
    QPointF m_dragStart;
    qreal m_dragStartPosition = 0;
};
