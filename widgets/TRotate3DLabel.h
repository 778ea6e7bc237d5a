#pragma once

#include "widgets/TLabelStyle.h"

#include <QColor>
#include <QWidget>

namespace bexa {

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

// A caption drawn at any angle, raised, sunken or with a drop shadow, over its parent or
// over an opaque turned box of its own colour. At most one label holds the tag -1.
class TRotate3DLabel : public QWidget {
    Q_OBJECT

public:
    explicit TRotate3DLabel(QWidget* parent = nullptr);
    ~TRotate3DLabel() override;

    QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption);
    // The caption in the point size, or smaller (down to 5 points) when it and its shadow on
    // either side are wider than the label.
    void FitCaption(const QString& caption, int pointSize);
    TAlignment GetAlignment() const { return m_alignment; }
    virtual void SetAlignment(TAlignment value);
    QColor Color() const { return m_color; }
    void SetColor(const QColor& color);
    bool MyTransparent() const { return m_myTransparent; }
    void SetMyTransparent(bool value);
    int Tag() const { return m_tag; }
    void SetTag(int value);

    TLabelStyle* LabelStyle() { return &m_labelStyle; }
    const TLabelStyle* LabelStyle() const { return &m_labelStyle; }
    void SetLabelStyle(const TLabelStyle& value);

    void Assign(const TRotate3DLabel& source);

    // The label holding the tag -1, if any.
    static TRotate3DLabel* TagHolder();

signals:
    void OnClick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString m_caption;
    TAlignment m_alignment = TAlignment::taLeftJustify;
    QColor m_color;
    bool m_myTransparent = true;
    int m_tag = 0;
    TLabelStyle m_labelStyle;
};

} // namespace bexa
