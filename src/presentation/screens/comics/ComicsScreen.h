#pragma once
#include "presentation/screens/games/ActivityGridScreen.h"
#include "repository/models/KidStory.h"

#include <QList>

// The selected child's storybooks ("/comics"): one tile per story; a story with a PDF opens in
// the viewer.
class ComicsScreen final : public ActivityGridScreen {
    Q_OBJECT
public:
    explicit ComicsScreen(QWidget *parent = nullptr);

    const QList<KidStory> &stories() const { return m_stories; }
    static QList<KidStory> selectedChildStories();

protected:
    int itemCount() const override { return int(m_stories.size()); }
    void open(int index) override;

private:
    void rebuild();

    QList<KidStory> m_stories;
};
