#pragma once
#include "presentation/kit/FocusPage.h"
#include "presentation/screens/tv/TelegramPostsFocus.h"
#include "repository/models/TelegramPost.h"

#include <QList>

#include <qcoro/qcorotask.h>

class IptvAppBar;
class IptvEmptyState;
class StatusView;
class TileView;

// The newest additions of the last three days as a grid of five columns, pushed from the TV hub.
// It loads the posts itself, once; a tile opens the post's detail page.
class TelegramPostsScreen final : public FocusPage {
    Q_OBJECT
public:
    explicit TelegramPostsScreen(QWidget *parent = nullptr);

    void retranslate() override;

    // For tests and screenshots.
    bool isLoading() const { return m_loading; }
    const QList<TelegramPost> &posts() const { return m_posts; }
    const TelegramPostsFocus &focusModel() const { return m_focus; }
    IptvAppBar *appBar() const { return m_appBar; }
    TileView *grid() const { return m_grid; }
    IptvEmptyState *emptyState() const { return m_empty; }

protected:
    bool onFocusKey(NavKey key) override;

private:
    QCoro::Task<> load();
    void applyFocus(const TelegramPostsFocus &next);
    void showBody();
    void openPost(int index);
    void back();

    QList<TelegramPost> m_posts;
    bool m_loading = true;
    TelegramPostsFocus m_focus;
    IptvAppBar *m_appBar = nullptr;
    StatusView *m_body = nullptr;
    IptvEmptyState *m_empty = nullptr;
    TileView *m_grid = nullptr;
};
