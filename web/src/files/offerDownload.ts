// Offers a text to the browser as a file download, through a temporary link.

export function offerDownload(page: Document, text: string, name: string, type: string): void {
  const url = URL.createObjectURL(new Blob([text], { type }));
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
