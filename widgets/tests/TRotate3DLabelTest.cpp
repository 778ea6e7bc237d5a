/*
 * Renders a rotatable label into an image and judges it by its pixels, then checks the tag rule
 * and the copying of properties. A Scene builds a parent with a plain background and one centred
 * label on it; small colour predicates pick out text, copies and background, and bounding boxes or
 * pixel counts turn them into numbers. The colours in each test are chosen so that the predicates
 * cannot confuse one part of the picture with another, so a change of colour has to keep them
 * apart.
 */
#include "widgets/TRotate3DLabel.h"

#include <QImage>

#include <gtest/gtest.h>

#include <memory>

namespace bexa {
namespace {

// All three channels must be low, so the green background (0, 128, 0) used for the 3D effects does
// not count as dark.
bool isDark(QRgb pixel)
{
    return qRed(pixel) < 80 && qGreen(pixel) < 80 && qBlue(pixel) < 80;
}

// The limits leave room for slight colour changes while still rejecting the red box, its black
// outline and the white background.
bool isBlue(QRgb pixel)
{
    return qBlue(pixel) > 150 && qRed(pixel) < 110 && qGreen(pixel) < 110;
}

bool isBackground(QRgb pixel, QColor background)
{
    return std::abs(qRed(pixel) - background.red()) < 20 && std::abs(qGreen(pixel) - background.green()) < 20
           && std::abs(qBlue(pixel) - background.blue()) < 20;
}

// A label on a plain parent, rendered.
struct Scene {
    explicit Scene(QColor background = Qt::white)
        : background(background)
    {
        QPalette colours = parent.palette();
        colours.setColor(QPalette::Window, background);
        colours.setColor(QPalette::WindowText, Qt::black);
        parent.setPalette(colours);
        parent.setAutoFillBackground(true);
        parent.resize(240, 240);
        label = new TRotate3DLabel(&parent);
        label->setGeometry(20, 20, 200, 200);
        QFont big = label->font();
        big.setPointSize(18);
        // Crisp edges, so each copy is found by its exact colour.
        big.setStyleStrategy(QFont::NoAntialias);
        label->setFont(big);
        label->SetCaption(QStringLiteral("BexaWiz"));
        label->SetAlignment(TAlignment::taCenter);
    }

    // Grabbing the parent rather than the label includes the background that shows through a
    // transparent label. The fixed RGB format gives the predicates plain colour values.
    QImage render() { return parent.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    QColor background;
    QWidget parent;
    TRotate3DLabel* label;
};

// The bounding box of the pixels that pass the test.
template <typename Test>
QRect boundsOf(const QImage& image, Test test)
{
    // A default QRect is null, and uniting it with a pixel gives just that pixel. If no pixel
    // passes, the result stays null, which the shadow test relies on.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (test(image.pixel(x, y)))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// How far a copy drawn below the text sticks out past it, measured on the side the
// expected offset points to (the text hides the other side).
QPoint offsetOf(const QRect& copy, const QRect& text, QPoint expected)
{
    return {expected.x() > 0 ? copy.right() - text.right() : copy.left() - text.left(),
            expected.y() > 0 ? copy.bottom() - text.bottom() : copy.top() - text.top()};
}

class OpaqueLabel : public ::testing::TestWithParam<int> {};

TEST_P(OpaqueLabel, TextStaysInsideItsTurnedBox)
{
    Scene scene;
    scene.label->SetMyTransparent(false);
    scene.label->SetColor(Qt::red);
    scene.label->LabelStyle()->SetAngle(GetParam());
    // Blue text, so the box's black outline does not count as text.
    QPalette colours = scene.label->palette();
    colours.setColor(QPalette::WindowText, Qt::blue);
    scene.label->setPalette(colours);
    const QImage image = scene.render();

    int textPixels = 0;
    int touchingBackground = 0;
    QPointF sum;
    // The outermost rows and columns are skipped so that the four neighbours read below stay
    // inside the image.
    for (int y = 1; y < image.height() - 1; ++y) {
        for (int x = 1; x < image.width() - 1; ++x) {
            if (!isBlue(image.pixel(x, y)))
                continue;
            ++textPixels;
            sum += QPointF(x, y);
            // Text inside the red box has red, blue or outline pixels around it. A background
            // pixel directly beside a text pixel means the text has crossed the box edge.
            for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                if (isBackground(image.pixel(QPoint(x, y) + step), scene.background))
                    ++touchingBackground;
            }
        }
    }
    // Stops here if hardly any text was drawn; without this guard an empty picture would pass the
    // leak check, and the division below needs a count above zero.
    ASSERT_GT(textPixels, 400);
    EXPECT_EQ(touchingBackground, 0) << "text leaks out of the box";
    // The turned caption stays centred on the label.
    const QPointF centre = sum / textPixels;
    // 120 is the middle of the label in the parent, 20 + 200 / 2. The tolerance of 8 allows for
    // letters that are not spread evenly around the middle.
    EXPECT_NEAR(centre.x(), 120, 8);
    EXPECT_NEAR(centre.y(), 120, 8);
    // An opaque label is drawn flat.
    EXPECT_EQ(scene.label->LabelStyle()->AStyle3D(), T3DEffectShort::A3dNormal);
}

INSTANTIATE_TEST_SUITE_P(Angles, OpaqueLabel, ::testing::Values(0, 90, 45));

TEST(TRotate3DLabel, QuarterTurnReadsUpwards)
{
    Scene flat;
    Scene turned;
    // Only the angle differs between the two scenes, so the change from a wide to a tall box comes
    // from the turn. The box must also stay centred at 120.
    turned.label->LabelStyle()->SetAngle(90);
    const auto dark = [](QRgb pixel) { return isDark(pixel); };
    const QRect across = boundsOf(flat.render(), dark);
    const QRect upwards = boundsOf(turned.render(), dark);
    EXPECT_GT(across.width(), across.height() * 2);
    EXPECT_GT(upwards.height(), upwards.width() * 2);
    EXPECT_NEAR(upwards.center().y(), 120, 4);
    EXPECT_NEAR(upwards.center().x(), 120, 4);
}

TEST(TRotate3DLabel, RaisedSunkenAndShadowedCopies)
{
    const auto white = [](QRgb pixel) { return qRed(pixel) > 235 && qGreen(pixel) > 235 && qBlue(pixel) > 235; };
    const auto gray = [](QRgb pixel) {
        return std::abs(qRed(pixel) - 128) < 12 && std::abs(qGreen(pixel) - 128) < 12
               && std::abs(qBlue(pixel) - 128) < 12;
    };
    const auto dark = [](QRgb pixel) { return isDark(pixel); };

    // Expected offsets of the light and the shaded copy from the text. Raised has light up and
    // left with shade down and right, A3dResit is the reverse, and the shadow lies 5 pixels right
    // and 5 up.
    const struct {
        T3DEffectShort effect;
        QPoint light;
        QPoint shade;
    } cases[] = {{T3DEffectShort::A3dRaised, {-1, -1}, {1, 1}},
                 {T3DEffectShort::A3dResit, {1, 1}, {-1, -1}},
                 {T3DEffectShort::A3dShadowed, {0, 0}, {5, -5}}};
    for (const auto& [effect, light, shade] : cases) {
        // On green, both the white and the gray copy stand out from the background; on the default
        // white the light copy could not be found.
        Scene scene(QColor(0, 128, 0));
        scene.label->LabelStyle()->SetAStyle3D(effect);
        const QImage image = scene.render();
        const QRect text = boundsOf(image, dark);
        const QRect grayCopy = boundsOf(image, gray);
        EXPECT_EQ(offsetOf(grayCopy, text, shade), shade) << int(effect);
        if (effect == T3DEffectShort::A3dShadowed) {
            // A shadowed label has just the gray copy, so its light offset in the table is never
            // compared.
            EXPECT_TRUE(boundsOf(image, white).isNull());
        } else {
            EXPECT_EQ(offsetOf(boundsOf(image, white), text, light), light) << int(effect);
        }
    }
}

// The tag -1 is exclusive across labels. Giving it to a second label resets the first to 0, and
// the holder becomes null once the holding label takes another tag or is destroyed, so no dangling
// pointer remains.
TEST(TRotate3DLabel, OnlyOneLabelHoldsTheTagMinusOne)
{
    auto first = std::make_unique<TRotate3DLabel>();
    TRotate3DLabel second;
    first->SetTag(-1);
    EXPECT_EQ(TRotate3DLabel::TagHolder(), first.get());
    second.SetTag(-1);
    EXPECT_EQ(first->Tag(), 0);
    EXPECT_EQ(TRotate3DLabel::TagHolder(), &second);
    second.SetTag(7);
    EXPECT_EQ(TRotate3DLabel::TagHolder(), nullptr);
    first->SetTag(-1);
    // Destroys the label while it holds the tag, which is the reason it is kept in a unique_ptr.
    first.reset();
    EXPECT_EQ(TRotate3DLabel::TagHolder(), nullptr);
}

TEST(TRotate3DLabel, NewLabelAndAssign)
{
    TRotate3DLabel source;
    EXPECT_TRUE(source.MyTransparent());
    EXPECT_TRUE(source.font().bold());
    EXPECT_EQ(source.font().family(), QStringLiteral("Arial"));
    source.SetCaption(QStringLiteral("New Invoice..."));
    source.LabelStyle()->SetAngle(30);
    // The values set here differ from those of a new label, so the copy can match only if Assign
    // carried them over, geometry included.
    source.SetMyTransparent(false);
    source.setGeometry(5, 6, 70, 80);
    TRotate3DLabel copy;
    copy.Assign(source);
    EXPECT_EQ(copy.Caption(), QStringLiteral("New Invoice..."));
    EXPECT_EQ(copy.LabelStyle()->Angle(), 30);
    EXPECT_FALSE(copy.MyTransparent());
    EXPECT_EQ(copy.geometry(), QRect(5, 6, 70, 80));
}

} // namespace
} // namespace bexa
