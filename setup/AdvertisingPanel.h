#pragma once

#include <QFrame>
#include <QPixmap>
#include <QStringList>

#include <array>

class QLabel;
class QTimer;

namespace bexa {

// The pages the installer shows while it copies: a picture with a caption each, the next
// page every five seconds, round and round.
class AdvertisingPanel : public QFrame {
    Q_OBJECT

public:
    static constexpr int Interval = 5000;

    explicit AdvertisingPanel(QWidget* parent = nullptr);

    static QStringList Captions();
    // The first page's picture; the other pages show it too.
    static QPixmap Picture();

    int PageIndex() const { return m_page; }
    // Shows the first page and starts turning the pages.
    void Start();
    void Stop();
    void ShowNextPage();

    QLabel* Image = nullptr;
    QLabel* Caption = nullptr;
    QTimer* Timer = nullptr;

private:
    void showPage(int page);

    QStringList m_captions;
    std::array<QPixmap, 4> m_pictures;
    int m_page = 0;
};

} // namespace bexa
