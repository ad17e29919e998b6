#pragma once

// What a styled grid cell carries, shared by the files that make up
// StringGrid and by no one else.
#include "platform/StringGrid.h"

#include <QColor>
#include <QString>

namespace platform {

struct StringGrid::CellExtra {
    QColor background;
    QColor fontColor;
    CellFont font;
    Qt::Alignment alignment;
    int image = -1;
    Qt::Alignment imageAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool checkBox = false;
    bool checked = false;
    bool radio = false;
    bool radioChecked = false;
};

struct StringGrid::StyledCell {
    QString text;
    CellExtra extra;
};

} // namespace platform
