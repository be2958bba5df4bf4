#pragma once
#include <QWidget>

class ArcSpinner;
class KidFloatyLogo;
class QLabel;

// The start-up view: black, the bobbing logo in the middle and, along the bottom edge, a small
// spinner over the version text (the same in every language).
class LoadingWidget final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLogoHeight = 160;
    static constexpr int kBottomMargin = 32;
    static constexpr int kSpinnerSize = 22;
    static constexpr qreal kSpinnerStroke = 2.5;
    static constexpr int kGap = 12;
    static constexpr int kVersionSize = 11;
    static inline const QString kVersionText = QStringLiteral("Version 02.11");

    explicit LoadingWidget(QWidget *parent = nullptr);

    KidFloatyLogo *logo() const { return m_logo; }
    QLabel *versionLabel() const { return m_version; }
    QWidget *spinner() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:

    KidFloatyLogo *m_logo = nullptr;
    ArcSpinner *m_spinner = nullptr;
    QLabel *m_version = nullptr;
};
