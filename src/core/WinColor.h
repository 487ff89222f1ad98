#pragma once
// Colours as stored in files and passed by hosts: 32-bit Windows colour values
// 0x00BBGGRR, or 0x80000000 | index for a system colour.
#include <QColor>
#include <cstdint>

constexpr uint32_t clBlack = 0x000000;
constexpr uint32_t clMaroon = 0x000080;
constexpr uint32_t clGreen = 0x008000;
constexpr uint32_t clOlive = 0x008080;
constexpr uint32_t clNavy = 0x800000;
constexpr uint32_t clPurple = 0x800080;
constexpr uint32_t clTeal = 0x808000;
constexpr uint32_t clGray = 0x808080;
constexpr uint32_t clSilver = 0xC0C0C0;
constexpr uint32_t clRed = 0x0000FF;
constexpr uint32_t clLime = 0x00FF00;
constexpr uint32_t clYellow = 0x00FFFF;
constexpr uint32_t clBlue = 0xFF0000;
constexpr uint32_t clFuchsia = 0xFF00FF;
constexpr uint32_t clAqua = 0xFFFF00;
constexpr uint32_t clWhite = 0xFFFFFF;
constexpr uint32_t clMoneyGreen = 0xC0DCC0;
constexpr uint32_t clSkyBlue = 0xF0CAA6;
constexpr uint32_t clCream = 0xF0FBFF;
constexpr uint32_t clMedGray = 0xA4A0A0;
// No colour: transparent.
constexpr uint32_t clNone = 0x1FFFFFFF;
// The owner's default colour: an invalid QColor.
constexpr uint32_t clDefault = 0x20000000;

constexpr uint32_t clSystemColor = 0x80000000;
constexpr uint32_t clScrollBar = clSystemColor | 0;
constexpr uint32_t clBackground = clSystemColor | 1;
constexpr uint32_t clActiveCaption = clSystemColor | 2;
constexpr uint32_t clInactiveCaption = clSystemColor | 3;
constexpr uint32_t clMenu = clSystemColor | 4;
constexpr uint32_t clWindow = clSystemColor | 5;
constexpr uint32_t clWindowFrame = clSystemColor | 6;
constexpr uint32_t clMenuText = clSystemColor | 7;
constexpr uint32_t clWindowText = clSystemColor | 8;
constexpr uint32_t clCaptionText = clSystemColor | 9;
constexpr uint32_t clActiveBorder = clSystemColor | 10;
constexpr uint32_t clInactiveBorder = clSystemColor | 11;
constexpr uint32_t clAppWorkSpace = clSystemColor | 12;
constexpr uint32_t clHighlight = clSystemColor | 13;
constexpr uint32_t clHighlightText = clSystemColor | 14;
constexpr uint32_t clBtnFace = clSystemColor | 15;
constexpr uint32_t clBtnShadow = clSystemColor | 16;
constexpr uint32_t clGrayText = clSystemColor | 17;
constexpr uint32_t clBtnText = clSystemColor | 18;
constexpr uint32_t clInactiveCaptionText = clSystemColor | 19;
constexpr uint32_t clBtnHighlight = clSystemColor | 20;
constexpr uint32_t cl3DDkShadow = clSystemColor | 21;
constexpr uint32_t cl3DLight = clSystemColor | 22;
constexpr uint32_t clInfoText = clSystemColor | 23;
constexpr uint32_t clInfoBk = clSystemColor | 24;
constexpr uint32_t clHotLight = clSystemColor | 26;
constexpr uint32_t clGradientActiveCaption = clSystemColor | 27;
constexpr uint32_t clGradientInactiveCaption = clSystemColor | 28;
constexpr uint32_t clMenuHighlight = clSystemColor | 29;
constexpr uint32_t clMenuBar = clSystemColor | 30;

// The colour of a Windows colour value. System colours 0..30 come from the
// classic "Windows Standard" scheme; other system indices give black. clNone
// gives a transparent colour and clDefault an invalid QColor. Otherwise the
// high byte is ignored.
QColor ColorFromWin(uint32_t color);
// The Windows colour value of `color`: clNone when it is fully transparent,
// clDefault when it is invalid; alpha is otherwise dropped.
uint32_t WinFromColor(const QColor& color);
