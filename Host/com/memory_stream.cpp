// IStream over a growing block of memory: reads and writes at the stream's position, seeking,
// the size; the host reads a stream's bytes back to keep them.
#include <host/memory_streams.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

#include "com/internal/com_object.h"

namespace host {
namespace {

std::atomic<MemoryStreamFault> fault{MemoryStreamFault::none};

class MemoryStream : public com::ReferenceCounted<IStream> {
 public:
  explicit MemoryStream(std::vector<BYTE> bytes) : bytes_(std::move(bytes)) {}

  STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
    return com::answer_query(riid, object, this, {&IID_ISequentialStream, &IID_IStream});
  }
  STDMETHODIMP Read(void* pv, ULONG cb, ULONG* pcbRead) override {
    if (pcbRead != nullptr) *pcbRead = 0;
    if (pv == nullptr) return STG_E_INVALIDPOINTER;
    if (fault == MemoryStreamFault::reads) return STG_E_READFAULT;
    std::lock_guard guard(lock_);
    size_t count = position_ < bytes_.size() ? std::min<size_t>(cb, bytes_.size() - position_) : 0;
    if (count > 0) std::memcpy(pv, bytes_.data() + position_, count);
    position_ += count;
    if (pcbRead != nullptr) *pcbRead = static_cast<ULONG>(count);
    return count == cb ? S_OK : S_FALSE;
  }
  STDMETHODIMP Write(const void* pv, ULONG cb, ULONG* pcbWritten) override {
    if (pcbWritten != nullptr) *pcbWritten = 0;
    if (pv == nullptr) return STG_E_INVALIDPOINTER;
    if (fault == MemoryStreamFault::writes) return STG_E_WRITEFAULT;
    std::lock_guard guard(lock_);
    if (bytes_.size() < position_ + cb) bytes_.resize(position_ + cb);
    if (cb > 0) std::memcpy(bytes_.data() + position_, pv, cb);
    position_ += cb;
    if (pcbWritten != nullptr) *pcbWritten = cb;
    return S_OK;
  }
  STDMETHODIMP Seek(LARGE_INTEGER dlibMove, DWORD dwOrigin, ULARGE_INTEGER* plibNewPosition) override {
    std::lock_guard guard(lock_);
    long long base = dwOrigin == STREAM_SEEK_SET ? 0 : dwOrigin == STREAM_SEEK_CUR ? static_cast<long long>(position_)
                     : dwOrigin == STREAM_SEEK_END ? static_cast<long long>(bytes_.size()) : -1;
    long long target = base + dlibMove.QuadPart;
    if (base < 0 || target < 0 || target > 0x7FFFFFFF) return STG_E_INVALIDFUNCTION;
    position_ = static_cast<size_t>(target);
    if (plibNewPosition != nullptr) plibNewPosition->QuadPart = position_;
    return S_OK;
  }
  STDMETHODIMP SetSize(ULARGE_INTEGER libNewSize) override {
    if (libNewSize.QuadPart > 0x7FFFFFFF) return STG_E_MEDIUMFULL;
    std::lock_guard guard(lock_);
    bytes_.resize(static_cast<size_t>(libNewSize.QuadPart));
    return S_OK;
  }
  STDMETHODIMP CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override { return E_NOTIMPL; }
  STDMETHODIMP Commit(DWORD) override { return S_OK; }
  STDMETHODIMP Revert() override { return S_OK; }
  STDMETHODIMP LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }
  STDMETHODIMP UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }
  STDMETHODIMP Stat(STATSTG* pstatstg, DWORD) override {
    if (pstatstg == nullptr) return STG_E_INVALIDPOINTER;
    std::lock_guard guard(lock_);
    *pstatstg = STATSTG{};
    pstatstg->type = 2;  // a stream
    pstatstg->cbSize.QuadPart = bytes_.size();
    return S_OK;
  }
  STDMETHODIMP Clone(IStream**) override { return E_NOTIMPL; }

  std::vector<BYTE> bytes() {
    std::lock_guard guard(lock_);
    return bytes_;
  }

 private:
  std::mutex lock_;
  std::vector<BYTE> bytes_;
  size_t position_ = 0;
};

}  // namespace

IStream* make_memory_stream(const std::vector<BYTE>& bytes) { return new (std::nothrow) MemoryStream(bytes); }

bool memory_stream_bytes(IStream* stream, std::vector<BYTE>& bytes) {
  auto* memory = dynamic_cast<MemoryStream*>(stream);
  if (memory == nullptr) return false;
  bytes = memory->bytes();
  return true;
}

void set_memory_stream_fault(MemoryStreamFault which) { fault = which; }

}  // namespace host

extern "C" HRESULT WINAPI CreateStreamOnHGlobal(HGLOBAL hGlobal, BOOL, LPSTREAM* ppstm) {
  if (ppstm == nullptr) return E_INVALIDARG;
  *ppstm = nullptr;
  if (hGlobal != nullptr) return E_INVALIDARG;
  *ppstm = host::make_memory_stream({});
  return *ppstm != nullptr ? S_OK : E_OUTOFMEMORY;
}
