// Offers data to the user as a file download, through a Blob and a temporary
// link. The name is only the name the browser proposes; nothing is opened or
// written at a path.

export function downloadBlob(name: string, type: string, data: BlobPart, page: Document = document): void {
  const url = URL.createObjectURL(new Blob([data], { type }));
  const link = page.createElement('a');
  link.href = url;
  link.download = name;
  link.style.display = 'none';
  page.body.append(link);
  link.click();
  link.remove();
  // Revoked once the browser has surely taken the download.
  setTimeout(() => URL.revokeObjectURL(url), 10_000);
}
