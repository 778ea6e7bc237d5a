/*
 * Keeps the settings behind setters that compare before they store, so a listener can repaint on
 * each OnChange without extra work for equal values. The light shade has a second, saved value
 * that the fixed-white mode swaps out and back.
 */
#include "widgets/TLabelStyle.h"

#include "platform/gui/AssignIfChanged.h"

namespace bexa {

TLabelStyle::TLabelStyle(QObject* parent)
    : QObject(parent)
{
}

void TLabelStyle::SetAngle(int value)
{
    // Out-of-range angles are not wrapped: 360 gives 0, and so does -90 rather than 270.
    if (value < 0 || value > 359)
        value = 0;
    if (assignIfChanged(m_angle, value))
        emit OnChange();
}

void TLabelStyle::SetAStyle3D(T3DEffectShort value)
{
    if (assignIfChanged(m_style3D, value))
        emit OnChange();
}

void TLabelStyle::SetAShadeRightBottom(const QColor& value)
{
    if (assignIfChanged(m_shadeRightBottom, value))
        emit OnChange();
}

void TLabelStyle::SetAShadeLeftTop(const QColor& value)
{
    if (!m_shadeLTSet && assignIfChanged(m_shadeLeftTop, value))
        emit OnChange();
}

void TLabelStyle::SetAShadeLTSet(bool value)
{
    if (!assignIfChanged(m_shadeLTSet, value))
        return;
    if (value) {
        // The colour has to be saved before white overwrites it.
        m_savedLeftTop = m_shadeLeftTop;
        m_shadeLeftTop = Qt::white;
    } else {
        m_shadeLeftTop = m_savedLeftTop;
    }
    const bool lightCopyShown = m_style3D == T3DEffectShort::A3dResit
                                || m_style3D == T3DEffectShort::A3dRaised;
    // Turning the mode on shows only if a light copy is drawn and its colour was not white
    // already.
    if (!value || (lightCopyShown && m_savedLeftTop != QColor(Qt::white)))
        emit OnChange();
}

void TLabelStyle::SetAHShadeOffSet(int value)
{
    // The value is stored before the effect is tested, so an offset set under another effect is
    // kept without notice and counts once the shadow is chosen.
    if (assignIfChanged(m_hShadeOffset, value) && m_style3D == T3DEffectShort::A3dShadowed)
        emit OnChange();
}

void TLabelStyle::SetAVShadeOffSet(int value)
{
    if (assignIfChanged(m_vShadeOffset, value) && m_style3D == T3DEffectShort::A3dShadowed)
        emit OnChange();
}

void TLabelStyle::Assign(const TLabelStyle& source)
{
    m_angle = source.m_angle;
    m_style3D = source.m_style3D;
    m_shadeRightBottom = source.m_shadeRightBottom;
    m_shadeLeftTop = source.m_shadeLeftTop;
    m_shadeLTSet = source.m_shadeLTSet;
    m_hShadeOffset = source.m_hShadeOffset;
    m_vShadeOffset = source.m_vShadeOffset;
    emit OnChange();
}

} // namespace bexa
