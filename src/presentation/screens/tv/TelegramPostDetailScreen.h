#pragma once
#include "platform/ui/Keys.h"
#include "presentation/kit/FocusPage.h"
#include "repository/models/TelegramPost.h"

#include <QPixmap>

#include <qcoro/qcorotask.h>

class CardTallButton;
class IptvAppBar;
class QLabel;
class QScrollArea;

// One newest-addition post: its title, a search button that looks the title up in the
// catalogues, its kind, its text and its picture. The focus starts on the search button; up
// lights the header's back button.
class TelegramPostDetailScreen final : public FocusPage {
    Q_OBJECT
public:
    enum class Action { PassOn, Handled, Back, Search };
    struct Result {
        bool appBarFocused = false;
        Action action = Action::PassOn;
    };
    // The screen's keys: `key` already normalised.
    static Result next(bool appBarFocused, NavKey key);

    explicit TelegramPostDetailScreen(TelegramPost post, QWidget *parent = nullptr);

    void retranslate() override;

    // For tests and screenshots.
    const TelegramPost &post() const { return m_post; }
    bool appBarFocused() const { return m_appBarFocused; }
    IptvAppBar *appBar() const { return m_appBar; }
    CardTallButton *searchButton() const { return m_search; }
    QWidget *pictureArea() const { return m_pictureBox; }
    QLabel *typePill() const { return m_type; }
    bool showsPhoto() const { return !m_photo.isNull(); }

protected:
    bool onFocusKey(NavKey key) override;

private:
    class PictureBox;
    QCoro::Task<> loadPhoto(QString url);
    void setAppBarFocused(bool focused);
    void openSearch();
    void back();

    TelegramPost m_post;
    bool m_appBarFocused = false;
    QPixmap m_photo;
    bool m_photoFailed = false;
    IptvAppBar *m_appBar = nullptr;
    CardTallButton *m_search = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_type = nullptr;
    QLabel *m_text = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_pictureBox = nullptr;
};
