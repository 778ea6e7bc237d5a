/*
 * Paints the installer's backdrop and places the caption and the advertising panel on it. Resizing
 * sets the children's geometry, and painting reads the caption's place from there to start its
 * column of pictures. The wizard's signals drive the panel and close the form.
 */
#include "setup/TForm1.h"

#include "setup/AdvertisingPanel.h"
#include "setup/SetupWizard.h"
#include "widgets/TRotate3DLabel.h"

#include <QLinearGradient>
#include <QPainter>

namespace bexa {

namespace {

constexpr int Margin = 24;

} // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(caption);
    AdvertisePanel = new AdvertisingPanel(this);
    AdvertisePanel->hide();
    // The panel's pictures are registered now.
    for (const char* name : {"customers", "products", "invoice", "calculate"})
        m_pictures << QPixmap(QStringLiteral(":/setup/%1.png").arg(QLatin1String(name)));

    Rotate3DLabel1 = new TRotate3DLabel(this);
    Rotate3DLabel1->SetCaption(QStringLiteral("BexaWiz 98 Pro Installation"));
    QPalette silver = Rotate3DLabel1->palette();
    silver.setColor(QPalette::WindowText, QColor(192, 192, 192));
    Rotate3DLabel1->setPalette(silver);
    Rotate3DLabel1->setFont(QFont(QStringLiteral("Arial"), 36, QFont::Bold));
    resize(1024, 768);
}

void TForm1::Follow(SetupWizard& wizard)
{
    connect(&wizard, &SetupWizard::copyingStarted, AdvertisePanel, &AdvertisingPanel::Start);
    connect(&wizard, &SetupWizard::copyingFinished, AdvertisePanel, &AdvertisingPanel::Stop);
    // QDialog emits finished for accept and reject alike, so a cancelled wizard closes the
    // backdrop too.
    connect(&wizard, &QDialog::finished, this, &QWidget::close);
}

void TForm1::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QLinearGradient backdrop(0, 0, 0, height());
    backdrop.setColorAt(0, QColor(0, 0, 128));
    backdrop.setColorAt(1, QColor(0, 0, 16));
    painter.fillRect(rect(), backdrop);
    // The pictures down the left edge, below the caption.
    int y = Rotate3DLabel1->geometry().bottom() + Margin;
    // The caption sits at 24 and is 80 high, so bottom() is 103 and the first picture starts at
    // 127; one 200 pixels high puts the next at 339.
    for (const QPixmap& picture : m_pictures) {
        // The first picture that would cross the lower edge ends the column, even if a later,
        // smaller one would fit.
        if (y + picture.height() > height())
            break;
        painter.drawPixmap(Margin, y, picture);
        y += picture.height() + Margin / 2;
    }
}

void TForm1::resizeEvent(QResizeEvent*)
{
    Rotate3DLabel1->setGeometry(Margin, Margin, width() - 2 * Margin, 80);
    // The panel at the bottom right, clear of the wizard centred over the form.
    const QSize size = AdvertisePanel->sizeHint();
    AdvertisePanel->setGeometry(width() - size.width() - Margin, height() - size.height() - Margin,
                                size.width(), size.height());
}

} // namespace bexa
