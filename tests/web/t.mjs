import { impose_in_page, open_page, wait_until_ready } from "./browser.mjs";
const session = await open_page(process.argv[2]);
session.page.on("console", (m) => console.log("console:", m.text()));
await session.page.goto(`${session.origin}/`);
await wait_until_ready(session.page);
for (let i = 0; i < 4; ++i) { const t=performance.now(); await impose_in_page(session.page, "/tmp/h-e/m594.pdf"); console.log("total", performance.now()-t); }
await session.close();
