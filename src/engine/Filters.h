#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/DisplayObject.h"
#include "engine/Geometry.h"

namespace engine {

class RenderSupport;

// An effect drawn from an object's pixels (setFilter on any display object). The object is drawn
// off-screen, the effect is computed from the pixels read back and kept until the object's
// content, its rotation or scale, or the filter's parameters change; moving the object only
// moves the cached effect. When some children of a filtered container change, only the part of
// the effect they can reach is drawn, read back and computed again. One filter may be shared by
// several objects.
class FragmentFilter {
 public:
  virtual ~FragmentFilter() = default;

  // Called by RenderSupport while drawing the object.
  void draw(RenderSupport& support, DisplayObject& object, std::unique_ptr<FilterCache, FilterCacheDeleter>& cache,
            std::uint64_t contentVersion);
  std::uint64_t version() const { return version_; }
  // Target pixels the effect can cover for object drawn with matrix (a little more, never less).
  Rectangle reach(const Matrix& matrix, const DisplayObject& object) const;
  // How many times an effect of this filter was brought up to date, and the target pixels of it
  // computed again the last time (for tests and benchmarks).
  long updates() const { return updates_; }
  const PixelRect& lastRedrawn() const { return lastRedrawn_; }
  // How far, in target pixels, a change of the object's pixels can change the effect; -1 when
  // the effect does not follow the object's children, so a change redraws the whole object.
  int spread() const;
  // False when object no longer fits the picture its effect was made from, so its next drawing
  // makes the effect whole again (and so the stage redraws all of it).
  bool keepsPicture(const DisplayObject& object) const;

 protected:
  // How far the effect reaches beyond the object's pixels, in pixels: an effect pixel depends
  // only on the object's pixels at most this far from it in x and in y.
  virtual int padding() const = 0;
  // Builds the effect (w*h ARGB) from the object's pixels (w*h ARGB, the object lies in the
  // middle), taking everything outside the picture as transparent. It must give the same value
  // for a pixel from any part of the picture that holds all pixels within padding() of it.
  virtual void process(const std::uint32_t* src, int w, int h, std::vector<std::uint32_t>& out) const = 0;
  // True when the object itself is not drawn (only the effect).
  virtual bool hidesObject() const { return false; }
  // Parameters changed: redraw every object showing this filter.
  void changed();

 private:
  friend class DisplayObject;
  void attach(std::weak_ptr<DisplayObject> owner);
  // Brings the effect of a container up to date where its changed children reach; false when it
  // has to be made whole.
  bool redrawChanged(RenderSupport& support, DisplayObject& object, FilterCache& cache, const Rectangle& local,
                     std::uint64_t contentVersion);
  void detach(const DisplayObject* owner);
  struct Owner {
    const DisplayObject* raw;
    std::weak_ptr<DisplayObject> weak;
  };
  std::vector<Owner> owners_;
  std::uint64_t version_ = 1;
  long updates_ = 0;
  PixelRect lastRedrawn_;
};

// A blurred, tinted copy of the object's shape offset by distance along angle (radians, 0 =
// right, pi/2 = down), drawn under it. blur is in units of about 4 pixels; quality (>= 0) sets
// the number of blur passes (higher is smoother). With knockout the object is not drawn and
// the shadow is cut away where the object is.
class DropShadowFilter : public FragmentFilter {
 public:
  DropShadowFilter(double distance = 4, double angle = 0.785, std::uint32_t color = 0x000000, double alpha = 0.5,
                   double blur = 1, double quality = 0.5, bool knockout = false);

  double distance() const { return distance_; }
  double angle() const { return angle_; }
  std::uint32_t color() const { return color_; }
  double alpha() const { return alpha_; }
  double blur() const { return blur_; }
  double quality() const { return quality_; }
  bool knockout() const { return knockout_; }
  void setDistance(double v);
  void setAngle(double v);
  void setColor(std::uint32_t rgb);
  void setAlpha(double v);
  void setBlur(double v);
  void setQuality(double v);
  void setKnockout(bool v);

 protected:
  int padding() const override;
  void process(const std::uint32_t* src, int w, int h, std::vector<std::uint32_t>& out) const override;
  bool hidesObject() const override { return knockout_; }

 private:
  double distance_, angle_;
  std::uint32_t color_;
  double alpha_, blur_, quality_;
  bool knockout_;
};

// A blurred, tinted halo around the object's shape, drawn under it; strength scales its opacity.
class GlowFilter : public FragmentFilter {
 public:
  GlowFilter(std::uint32_t color = 0xFFFF00, double alpha = 1, double blur = 1, double strength = 1,
             double quality = 0.5);

  std::uint32_t color() const { return color_; }
  double alpha() const { return alpha_; }
  double blur() const { return blur_; }
  double strength() const { return strength_; }
  double quality() const { return quality_; }
  void setColor(std::uint32_t rgb);
  void setAlpha(double v);
  void setBlur(double v);
  void setStrength(double v);
  void setQuality(double v);

 protected:
  int padding() const override;
  void process(const std::uint32_t* src, int w, int h, std::vector<std::uint32_t>& out) const override;

 private:
  std::uint32_t color_;
  double alpha_, blur_, strength_, quality_;
};

}  // namespace engine
