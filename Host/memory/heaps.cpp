// Heaps and local blocks over the C heap. Every heap keeps the blocks it handed out, so a
// block given to the wrong heap, or freed twice, is refused instead of corrupting memory.
#include <malloc.h>
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace {

class Heap {
 public:
  explicit Heap(size_t maximum) : maximum_(maximum) {}
  ~Heap() {
    for (auto& [block, size] : blocks_) std::free(block);
  }

  void* allocate(size_t size, bool zero) {
    std::lock_guard guard(lock_);
    if (maximum_ != 0 && in_use_ + size > maximum_) return nullptr;
    void* block = std::malloc(size != 0 ? size : 1);
    if (block == nullptr) return nullptr;
    if (zero) std::memset(block, 0, size);
    blocks_.emplace(block, size);
    in_use_ += size;
    return block;
  }

  bool release(void* block) {
    std::lock_guard guard(lock_);
    auto found = blocks_.find(block);
    if (found == blocks_.end()) return false;
    in_use_ -= found->second;
    blocks_.erase(found);
    std::free(block);
    return true;
  }

  bool size_of(const void* block, size_t* size) {
    std::lock_guard guard(lock_);
    auto found = blocks_.find(const_cast<void*>(block));
    if (found == blocks_.end()) return false;
    *size = found->second;
    return true;
  }

  // Grows or shrinks in place when the C heap's block has room, else moves when allowed.
  // Null with *known false when the block is not one of this heap's.
  void* reallocate(void* block, size_t size, bool zero, bool may_move, bool* known) {
    std::lock_guard guard(lock_);
    auto found = blocks_.find(block);
    *known = found != blocks_.end();
    if (!*known) return nullptr;
    const size_t old_size = found->second;
    if (maximum_ != 0 && in_use_ - old_size + size > maximum_) return nullptr;
    void* result = block;
    if (size > malloc_usable_size(block)) {
      if (!may_move || (result = std::malloc(size)) == nullptr) return nullptr;
      std::memcpy(result, block, old_size);
      std::free(block);
      blocks_.erase(found);
      found = blocks_.emplace(result, size).first;
    }
    if (zero && size > old_size) {
      std::memset(static_cast<char*>(result) + old_size, 0, size - old_size);
    }
    found->second = size;
    in_use_ = in_use_ - old_size + size;
    return result;
  }

 private:
  std::mutex lock_;
  std::unordered_map<void*, size_t> blocks_;
  size_t in_use_ = 0;
  size_t maximum_;  // 0: no limit
};

// Live heaps by handle; the process heap lives as long as the program.
struct HeapTable {
  std::mutex lock;
  std::unordered_map<HANDLE, std::shared_ptr<Heap>> live;
  HANDLE process_heap = nullptr;

  HeapTable() {
    auto heap = std::make_shared<Heap>(0);
    process_heap = heap.get();
    live.emplace(process_heap, std::move(heap));
  }
};

HeapTable& heap_table() {
  static HeapTable* table = new HeapTable;  // never destroyed: blocks may be freed at exit
  return *table;
}

std::shared_ptr<Heap> find_heap(HANDLE handle) {
  HeapTable& table = heap_table();
  std::lock_guard guard(table.lock);
  auto found = table.live.find(handle);
  return found != table.live.end() ? found->second : nullptr;
}

}  // namespace

HANDLE WINAPI GetProcessHeap(void) { return heap_table().process_heap; }

HANDLE WINAPI HeapCreate(DWORD /*flOptions*/, DWORD dwInitialSize, DWORD dwMaximumSize) {
  if (dwMaximumSize != 0 && dwInitialSize > dwMaximumSize) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto heap = std::make_shared<Heap>(dwMaximumSize);
  HANDLE handle = heap.get();
  HeapTable& table = heap_table();
  std::lock_guard guard(table.lock);
  table.live.emplace(handle, std::move(heap));
  return handle;
}

BOOL WINAPI HeapDestroy(HANDLE hHeap) {
  HeapTable& table = heap_table();
  std::shared_ptr<Heap> heap;
  {
    std::lock_guard guard(table.lock);
    auto found = table.live.find(hHeap);
    if (found == table.live.end() || hHeap == table.process_heap) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    heap = std::move(found->second);
    table.live.erase(found);
  }
  return TRUE;  // the last reference frees the heap and its blocks
}

LPVOID WINAPI HeapAlloc(HANDLE hHeap, DWORD dwFlags, DWORD dwBytes) {
  std::shared_ptr<Heap> heap = find_heap(hHeap);
  if (heap == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  void* block = heap->allocate(dwBytes, (dwFlags & HEAP_ZERO_MEMORY) != 0);
  if (block == nullptr) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return block;
}

BOOL WINAPI HeapFree(HANDLE hHeap, DWORD /*dwFlags*/, LPVOID lpMem) {
  std::shared_ptr<Heap> heap = find_heap(hHeap);
  if (heap == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (lpMem == nullptr) return TRUE;
  if (!heap->release(lpMem)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return TRUE;
}

LPVOID WINAPI HeapReAlloc(HANDLE hHeap, DWORD dwFlags, LPVOID lpMem, DWORD dwBytes) {
  std::shared_ptr<Heap> heap = find_heap(hHeap);
  if (heap == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  bool known = false;
  void* block = heap->reallocate(lpMem, dwBytes, (dwFlags & HEAP_ZERO_MEMORY) != 0,
                                 (dwFlags & HEAP_REALLOC_IN_PLACE_ONLY) == 0, &known);
  if (block == nullptr) SetLastError(known ? ERROR_NOT_ENOUGH_MEMORY : ERROR_INVALID_PARAMETER);
  return block;
}

DWORD WINAPI HeapSize(HANDLE hHeap, DWORD /*dwFlags*/, LPCVOID lpMem) {
  std::shared_ptr<Heap> heap = find_heap(hHeap);
  size_t size = 0;
  if (heap == nullptr || !heap->size_of(lpMem, &size)) {
    SetLastError(heap == nullptr ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
    return DWORD(-1);
  }
  return DWORD(size);
}

HLOCAL WINAPI LocalAlloc(UINT uFlags, UINT uBytes) {
  if ((uFlags & ~UINT(LMEM_ZEROINIT)) != 0) {  // only fixed blocks on this platform
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return HeapAlloc(GetProcessHeap(), (uFlags & LMEM_ZEROINIT) ? HEAP_ZERO_MEMORY : 0, uBytes);
}

HLOCAL WINAPI LocalFree(HLOCAL hMem) {
  if (hMem == nullptr) return nullptr;
  if (!find_heap(GetProcessHeap())->release(hMem)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return hMem;
  }
  return nullptr;
}

HLOCAL WINAPI LocalReAlloc(HLOCAL hMem, UINT uBytes, UINT uFlags) {
  std::shared_ptr<Heap> heap = find_heap(GetProcessHeap());
  const bool modify = (uFlags & LMEM_MODIFY) != 0;
  if ((uFlags & ~UINT(LMEM_MOVEABLE | LMEM_ZEROINIT | LMEM_MODIFY)) != 0 ||
      (modify && (uFlags & LMEM_MOVEABLE))) {  // a fixed block cannot become moveable
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  size_t size = 0;
  if (modify) {  // attributes only; fixed blocks have none to change
    if (heap->size_of(hMem, &size)) return hMem;
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  bool known = false;
  void* block = heap->reallocate(hMem, uBytes, (uFlags & LMEM_ZEROINIT) != 0,
                                 (uFlags & LMEM_MOVEABLE) != 0, &known);
  if (block == nullptr) SetLastError(known ? ERROR_NOT_ENOUGH_MEMORY : ERROR_INVALID_HANDLE);
  return block;
}

UINT WINAPI LocalSize(HLOCAL hMem) {
  size_t size = 0;
  if (!find_heap(GetProcessHeap())->size_of(hMem, &size)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return UINT(size);
}
