// The library's one entry point, looked up by name when the first player is made.
#include "platform/webplayer/WebYoutubePage.h"

#include <QtGlobal>

// Its name is YoutubeWebPage::kFactorySymbol.
extern "C" Q_DECL_EXPORT YoutubeWebPage *zelka_youtube_web_page_v1(const YoutubeWebPage::Options &options,
                                                                   YoutubeWebPage::Listener *listener,
                                                                   QWidget *parent)
{
    return new WebYoutubePage(options, listener, parent);
}

