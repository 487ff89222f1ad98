#pragma once
// The style objects: the current line, region, text and symbol styles that
// new entities copy. Each wraps one style record and publishes its fields.
#include <QFont>

#include <cstdint>
#include <string>
#include <string_view>

#include "entities/StyleRecords.h"

class QPainter;

class TLineOption {
public:
  const TLineStyleRec& Data() const { return FData; }
  void SetData(const TLineStyleRec& data) { FData = data; }

  int16_t PenSize() const { return FData.PenSize; }
  void SetPenSize(int16_t value) { FData.PenSize = value; }
  int16_t Pattern() const { return FData.Pattern; }
  void SetPattern(int16_t value) { FData.Pattern = value; }
  uint32_t Color() const { return FData.Color; }
  void SetColor(uint32_t value) { FData.Color = value; }

private:
  TLineStyleRec FData;
};

class TRegionOption {
public:
  const TRegionStyleRec& Data() const { return FData; }
  void SetData(const TRegionStyleRec& data) { FData = data; }

  int16_t LineSize() const { return FData.LineSize; }
  void SetLineSize(int16_t value) { FData.LineSize = value; }
  int16_t LineStyle() const { return FData.LineStyle; }
  void SetLineStyle(int16_t value) { FData.LineStyle = value; }
  uint32_t LineColor() const { return FData.LineColor; }
  void SetLineColor(uint32_t value) { FData.LineColor = value; }
  int16_t BrushStyle() const { return FData.BrushStyle; }
  void SetBrushStyle(int16_t value) { FData.BrushStyle = value; }
  int16_t ExtOption() const { return FData.ExtOption; }
  void SetExtOption(int16_t value) { FData.ExtOption = value; }
  uint32_t BrushColor() const { return FData.BrushColor; }
  void SetBrushColor(uint32_t value) { FData.BrushColor = value; }
  uint32_t BackColor() const { return FData.BackColor; }
  void SetBackColor(uint32_t value) { FData.BackColor = value; }

private:
  TRegionStyleRec FData;
};

// The font fields that text and symbol styles share; Rec is the record type.
template <class Rec>
class TFontStyleOption {
public:
  const Rec& Data() const { return FData; }
  void SetData(const Rec& data) { FData = data; }

  std::string FontName() const { return FontNameText(FData.FontName); }
  // Names longer than the record's 32 bytes are cut.
  void SetFontName(std::string_view name) { FData.FontName = MakeFontNameField(name); }
  int FontSize() const { return FData.FontSize; }
  // Kept within the record's 16 bits rather than wrapped.
  void SetFontSize(int points);
  uint32_t FontColor() const { return FData.FontColor; }
  void SetFontColor(uint32_t value) { FData.FontColor = value; }
  TBackType Background() const { return FData.Background; }
  void SetBackground(TBackType value) { FData.Background = value; }
  uint32_t BackColor() const { return FData.BackColor; }
  void SetBackColor(uint32_t value) { FData.BackColor = value; }

  bool fBold() const { return FData.FontStyle & fsBold; }
  void SetfBold(bool on) { SetFontStyleBit(FData.FontStyle, fsBold, on); }
  bool fItalic() const { return FData.FontStyle & fsItalic; }
  void SetfItalic(bool on) { SetFontStyleBit(FData.FontStyle, fsItalic, on); }
  bool fUnderline() const { return FData.FontStyle & fsUnderline; }
  void SetfUnderline(bool on) { SetFontStyleBit(FData.FontStyle, fsUnderline, on); }
  bool fStrikeOut() const { return FData.FontStyle & fsStrikeOut; }
  void SetfStrikeOut(bool on) { SetFontStyleBit(FData.FontStyle, fsStrikeOut, on); }
  bool Shadow() const { return FData.Shadow != 0; }
  void SetShadow(bool on) { FData.Shadow = on ? 1 : 0; }

  // Face, size (points; a negative size counts pixels, 0 keeps the default)
  // and the four style flags.
  QFont Font() const;

protected:
  Rec FData;
};

class TTextOption : public TFontStyleOption<TTextStyleRec> {
public:
  TAlignment Alignment() const { return FData.Alignment; }
  void SetAlignment(TAlignment value) { FData.Alignment = value; }

  // The canvas takes the font and the font colour.
  void ApplyTo(QPainter& canvas) const;
};

// Where a symbol's picture comes from.
enum TdgtSymbolType : uint8_t { stInternal, stFont, stImage };

class TSymbolOption : public TFontStyleOption<TSymbolStyleRec> {
public:
  // Kept beside the record: records copied from this object do not carry it.
  TdgtSymbolType SymbolType() const { return FSymbolType; }
  void SetSymbolType(TdgtSymbolType value) { FSymbolType = value; }
  int16_t SymbolKind() const { return FData.SymbolKind; }
  void SetSymbolKind(int16_t value) { FData.SymbolKind = value; }

private:
  TdgtSymbolType FSymbolType = stInternal;
};

extern template class TFontStyleOption<TTextStyleRec>;
extern template class TFontStyleOption<TSymbolStyleRec>;
