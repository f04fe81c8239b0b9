#include "record_reader.h"

#include <drawing_records.h>

#include <string.h>

std::vector<FetchedRecord> split_records(const uint8_t* data, size_t bytes) {
  std::vector<FetchedRecord> records;
  size_t offset = 0;
  while (offset < bytes) {
    size_t length = osm_message_length(data + offset, bytes - offset);
    if (length == 0 || offset + length > bytes) break;
    FetchedRecord record;
    record.type = static_cast<int16_t>(data[offset] | (data[offset + 1] << 8));
    record.bytes.assign(data + offset, data + offset + length);
    records.push_back(std::move(record));
    offset += length;
  }
  return records;
}

Fetched read_fetch_answer(const std::vector<uint8_t>& buffer) {
  Fetched fetched;
  fetched.answered = true;
  uint32_t header[3];
  memcpy(header, buffer.data(), sizeof(header));
  fetched.more = header[0];
  fetched.bytes = header[1];
  fetched.count = header[2];
  if (fetched.bytes <= buffer.size() - OSM_RETURN_HEADER_BYTES)
    fetched.records = split_records(buffer.data() + OSM_RETURN_HEADER_BYTES, fetched.bytes);
  return fetched;
}

Fetched fetch_once(RecordChain& chain, size_t buffer_size) {
  std::vector<uint8_t> buffer(buffer_size < OSM_RETURN_HEADER_BYTES ? OSM_RETURN_HEADER_BYTES
                                                                    : buffer_size, 0xA5);
  if (!chain.fetch(buffer.data(), buffer_size)) return Fetched{};
  return read_fetch_answer(buffer);
}

Fetched fetch_into(RecordChain& chain, std::vector<uint8_t>& buffer) {
  if (!chain.fetch(buffer.data(), buffer.size())) return Fetched{};
  return read_fetch_answer(buffer);
}

uint16_t word_at(const FetchedRecord& record, size_t offset) {
  return static_cast<uint16_t>(record.bytes.at(offset) | (record.bytes.at(offset + 1) << 8));
}

uint32_t dword_at(const FetchedRecord& record, size_t offset) {
  return word_at(record, offset) | (static_cast<uint32_t>(word_at(record, offset + 2)) << 16);
}
