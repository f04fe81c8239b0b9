// The BRUSHOBJ of one drawing: a solid colour in the target surface's format, and the memory
// a driver may ask for to keep its realisation of the brush.
#pragma once

#include <memory>

#include <winddi.h>

namespace host::gdi {

class EngineBrush {
 public:
  explicit EngineBrush(ULONG solid_color);
  ~EngineBrush();
  EngineBrush(const EngineBrush&) = delete;
  EngineBrush& operator=(const EngineBrush&) = delete;

  BRUSHOBJ* get() { return &data_.object; }
  static EngineBrush* from(BRUSHOBJ* pbo);
  void* allocate_realization(ULONG bytes);

 private:
  struct Data {
    BRUSHOBJ object;
    EngineBrush* owner;
  };
  Data data_{};
  std::unique_ptr<uint8_t[]> realization_;
};

}  // namespace host::gdi
