#pragma once
#include <QString>

class QWidget;

// The seam between the application and the web player library, which the application loads at
// run time. Plain abstract classes without meta-objects, so that nothing in the library has to
// resolve back into the executable: every call crosses through a virtual table. The library
// exports `kFactorySymbol`, a `Factory`.
class YoutubeWebPage {
public:
    // What the page reports, always on the UI thread and never after the page object is gone.
    class Listener {
    public:
        // The iframe player is ready to take calls.
        virtual void pageReady() = 0;
        // `playerState` is a YT.PlayerState value; position and duration in seconds.
        virtual void pageReport(int playerState, double position, double duration) = 0;
        // The page, its script or the video cannot be played; `reason` is for the log.
        virtual void pageFailed(const QString &reason) = 0;

    protected:
        ~Listener() = default;
    };

    struct Options {
        // Handed to the page as data, never written into its text.
        QString videoId;
        // The iframe API script and the address the page is given as its own.
        QString scriptUrl;
        QString pageUrl;
    };

    using Factory = YoutubeWebPage *(*)(const Options &options, Listener *listener, QWidget *parent);
    // Bump the version with any change to these classes: a stale library then fails to load
    // instead of calling through the wrong table.
    static constexpr const char *kFactorySymbol = "zelka_youtube_web_page_v1";

    virtual ~YoutubeWebPage() = default;
    // The view showing the page; owned by the page object (and by its parent widget).
    virtual QWidget *view() const = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void seekTo(double seconds) = 0;
};
