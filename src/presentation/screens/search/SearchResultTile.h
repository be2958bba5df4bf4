#pragma once
#include "logic/SearchHit.h"
#include "presentation/kit/FocusLevel.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <functional>

#include <qcoro/qcorotask.h>

class ArcSpinner;

// One row of the search results: 64 px, a rounded dark row with, from the start side, a square
// picture (or the kind's icon in red), the name over the kind, and a faint chevron at the end.
// The focused row has the focus ring and glow, changing in 130 ms. A tap runs the action.
class SearchResultTile final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 64;
    static constexpr int kGap = 10;
    static constexpr int kPicture = 44;
    static constexpr int kLookMs = 130;

    SearchResultTile(SearchHit hit, bool focused, std::function<void()> onTap, QWidget *parent = nullptr);

    const SearchHit &hit() const { return m_hit; }
    void setFocused(bool focused);
    bool isFocused() const { return m_focused; }
    bool showsPicture() const { return !m_picture.isNull(); }
    // The kind's icon (broadcast tower, film strip, clapperboard).
    static char32_t iconOf(SearchHit::Type type);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    static QCoro::Task<> load(QPointer<SearchResultTile> self, QString address);
    QRectF boxRect() const;
    // The picture square at the start side.
    QRectF squareRect() const;
    void placeSpinner();

    SearchHit m_hit;
    bool m_focused = false;
    FocusLevel m_look;
    QPixmap m_picture;
    bool m_loading = false;
    bool m_pressed = false;
    QString m_typeLabel;
    std::function<void()> m_onTap;
    // Turning over the square while the picture loads.
    ArcSpinner *m_spinner = nullptr;
};
