#pragma once
#include <QWidget>

class QLabel;

// The strip above the results while a catalogue stayed empty: a faint amber box with a warning
// triangle and the translation of "search_partial_load" in amber.
class SearchLoadWarning final : public QWidget {
    Q_OBJECT
public:
    explicit SearchLoadWarning(QWidget *parent = nullptr);

    void retranslate();
    QString text() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_icon = nullptr;
    QLabel *m_text = nullptr;
};
