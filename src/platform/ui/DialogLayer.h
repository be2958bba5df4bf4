#pragma once
#include "platform/ui/Navigator.h"

#include <QPointer>
#include <QWidget>
#include <vector>

class ResultSlot;

// The in-window layer of open dialogs above the pages. It takes every key and mouse event while a
// dialog is open, so nothing reaches the page beneath, and gives the page its focus back after.
class DialogLayer final : public QWidget {
    Q_OBJECT
public:
    explicit DialogLayer(QWidget *parent);

    std::shared_ptr<ResultSlot> open(QWidget *dialog, const DialogOptions &options);
    // Closes the dialog holding `widget`; false when it holds none.
    bool close(QWidget *widget, const QVariant &result);
    bool closeTop(bool byBack);
    void closeAll();
    bool isEmpty() const { return m_entries.empty(); }
    QWidget *top() const;

    // Horizontal margin a dialog asks for: it then spans the layer's width less twice the margin.
    static constexpr const char *marginProperty = "zelkaDialogHMargin";

Q_SIGNALS:
    void changed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

private:
    struct Entry {
        QPointer<QWidget> dialog;
        DialogOptions options;
        std::shared_ptr<ResultSlot> slot;
        QPointer<QWidget> previousFocus;
    };
    void place(QWidget *dialog);
    void finish(size_t index, const QVariant &result);
    void giveKeysBack(QWidget *previous);
    std::vector<Entry> m_entries;
};
