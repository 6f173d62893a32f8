// The program's own tables, put here by the page's build (from warbalon-page-tables): the 16 PC
// colours, code page 437 as Unicode for reading the screen back as text, what a wait answers
// with and what a sound call asks for.
export const TABLES = /* @PAGE_TABLES@ */ null;
