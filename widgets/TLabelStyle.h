#pragma once

#include <QColor>
#include <QObject>

namespace bexa {

enum class T3DEffectShort { A3dNormal, A3dResit, A3dRaised, A3dShadowed };

// The look of a rotated 3-D label: angle, effect, shade colours and shadow offsets.
// OnChange fires only for changes that show.
class TLabelStyle : public QObject {
    Q_OBJECT

public:
    explicit TLabelStyle(QObject* parent = nullptr);

    int Angle() const { return m_angle; }
    T3DEffectShort AStyle3D() const { return m_style3D; }
    QColor AShadeRightBottom() const { return m_shadeRightBottom; }
    QColor AShadeLeftTop() const { return m_shadeLeftTop; }
    bool AShadeLTSet() const { return m_shadeLTSet; }
    int AHShadeOffSet() const { return m_hShadeOffset; }
    int AVShadeOffSet() const { return m_vShadeOffset; }

    // Degrees counter-clockwise; values outside 0..359 become 0.
    void SetAngle(int value);
    void SetAStyle3D(T3DEffectShort value);
    void SetAShadeRightBottom(const QColor& value);
    // Ignored while AShadeLTSet fixes the light colour to white.
    void SetAShadeLeftTop(const QColor& value);
    // True fixes the light colour to white and keeps the old one; false brings it back.
    void SetAShadeLTSet(bool value);
    void SetAHShadeOffSet(int value);
    void SetAVShadeOffSet(int value);

    void Assign(const TLabelStyle& source);

signals:
    void OnChange();

private:
    friend class TRotate3DLabel;
    // Painting an opaque label flattens its effect without a change notice.
    void flattenQuietly() { m_style3D = T3DEffectShort::A3dNormal; }

    int m_angle = 0;
    T3DEffectShort m_style3D = T3DEffectShort::A3dRaised;
    QColor m_shadeRightBottom = QColor(0x80, 0x80, 0x80);
    QColor m_shadeLeftTop = Qt::white;
    bool m_shadeLTSet = false;
    QColor m_savedLeftTop = Qt::white;
    int m_hShadeOffset = 5;
    int m_vShadeOffset = -5;
};

} // namespace bexa
