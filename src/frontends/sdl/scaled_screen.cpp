/*
 * Paints changed screen rows into a canvas at another size. setArea prepares, for each picture
 * column and row, the source pixels it shows and their weights; paint then walks the picture rows,
 * skips those whose sources did not change, and copies the row above or calls paintRow. paint
 * relies on the area and tables that setArea left.
 */
#include "frontends/sdl/scaled_screen.h"

#include <algorithm>
#include <cstring>

namespace kestra {

ScaledScreen::Axis ScaledScreen::makeAxis(int source, int shown) {
  Axis a;
  a.taps.resize(static_cast<size_t>(std::max(shown, 0)));
  for (int i = 0; i < shown; ++i) {
    auto& taps = a.taps[static_cast<size_t>(i)];
    if (shown >= source) {
      // Enlarging gives each picture pixel one source pixel at full weight: with 640 shown as
      // 1280, pixels 0 and 1 both take source 0.
      taps.push_back({static_cast<int16_t>(static_cast<long>(i) * source / shown), 256});
      continue;
    }
    // Picture pixel i covers source [i * source / shown, (i + 1) * source / shown),
    // in units of 1 / shown source pixel.
    const long lo = static_cast<long>(i) * source;
    const long hi = lo + source;
    int given = 0;
    for (long s = lo / shown; s * shown < hi; ++s) {
      const long part = std::min(hi, (s + 1) * shown) - std::max(lo, s * shown);
      const int w = static_cast<int>(part * 256 / source);
      taps.push_back({static_cast<int16_t>(s), static_cast<int16_t>(w)});
      given += w;
    }
    // Rounding down can leave the sum short of 256, so the first tap takes the rest. For 200 shown
    // as 180, pixel 0 covers 180 and 20 units, which gives 230 and 25; the first becomes 231.
    taps.front().weight = static_cast<int16_t>(taps.front().weight + 256 - given);
    a.single = false;
  }
  return a;
}

void ScaledScreen::setArea(Area area) {
  // The check for empty tables lets the first call build them even if the area equals the initial
  // one.
  if (area == area_ && !down_.taps.empty()) return;
  area_ = area;
  across_ = makeAxis(kScreenWidth, area.w);
  down_ = makeAxis(kScreenHeight, area.h);
  sums_.assign(static_cast<size_t>(std::max(area.w, 0)), 0);
}

void ScaledScreen::paintRow(const Screen& screen, int y, const Shades& shades, uint32_t* out) {
  const auto& rowTaps = down_.taps[static_cast<size_t>(y)];
  if (across_.single && rowTaps.size() == 1) {
    const uint8_t* src = screen.bits.data() + static_cast<size_t>(rowTaps[0].at) * kScreenRowBytes;
    const uint32_t lit = shades[255], unlit = shades[0];
    for (int x = 0; x < area_.w; ++x) {
      const int sx = across_.taps[static_cast<size_t>(x)][0].at;
      // The leftmost pixel is the top bit of its byte: sx 10 is bit 5 of byte 1.
      out[x] = (src[sx >> 3] >> (7 - (sx & 7))) & 1 ? lit : unlit;
    }
    return;
  }
  std::fill(sums_.begin(), sums_.end(), 0u);
  for (const Tap& ty : rowTaps) {
    for (int x = 0; x < area_.w; ++x) {
      unsigned sum = 0;
      for (const Tap& tx : across_.taps[static_cast<size_t>(x)])
        if (screen.pixel(tx.at, ty.at)) sum += static_cast<unsigned>(tx.weight);
      sums_[static_cast<size_t>(x)] += sum * static_cast<unsigned>(ty.weight);
    }
  }
  // A fully lit pixel sums to 256 * 256 = 65536, which scales to 256, one past the last shade,
  // hence the cap. Half lit gives 128.
  for (int x = 0; x < area_.w; ++x)
    out[x] = shades[std::min<size_t>(255, (sums_[static_cast<size_t>(x)] + 128) >> 8)];
}

std::vector<Band> ScaledScreen::paint(const Screen& screen, const std::bitset<kScreenHeight>& rows,
                                      const Shades& shades, Canvas& canvas) {
  std::vector<Band> bands;
  // paintRow and the copy below do no bounds checks, so an area that leaves the canvas is not
  // painted at all.
  if (area_.w <= 0 || area_.h <= 0 || area_.x < 0 || area_.y < 0 || area_.x + area_.w > canvas.w ||
      area_.y + area_.h > canvas.h)
    return bands;
  auto rowAt = [&](int y) {
    return reinterpret_cast<uint32_t*>(canvas.pixels + static_cast<size_t>(area_.y + y) * canvas.pitch) + area_.x;
  };
  int painted = -1;  // the last picture row painted, and the screen row it shows
  int paintedFrom = -1;
  for (int y = 0; y < area_.h; ++y) {
    const auto& taps = down_.taps[static_cast<size_t>(y)];
    bool stale = false;
    for (const Tap& t : taps) stale = stale || rows.test(static_cast<size_t>(t.at));
    if (!stale) continue;
    // A picture row that shows the same single screen row as the one above is a copy.
    if (taps.size() == 1 && painted == y - 1 && paintedFrom == taps[0].at)
      std::memcpy(rowAt(y), rowAt(y - 1), static_cast<size_t>(area_.w) * 4);
    else
      paintRow(screen, y, shades, rowAt(y));
    painted = y;
    // -1 matches no screen row, so a blended row is never copied to the next.
    paintedFrom = taps.size() == 1 ? taps[0].at : -1;
    if (!bands.empty() && bands.back().y + bands.back().h == area_.y + y)
      ++bands.back().h;
    else
      bands.push_back({area_.y + y, 1});
  }
  return bands;
}

}  // namespace kestra
